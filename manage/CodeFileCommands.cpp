#include "manage/CodeFileCommands.h"

#include "platform/AppPaths.h"
#include "platform/MessageBox.h"
#include "store/ItemCodes.h"

#include <QFileDialog>

namespace {
CodeFileChooser& Chooser()
{
    static CodeFileChooser chooser;
    return chooser;
}

QString ChooseFile(QWidget* parent, bool save)
{
    if (Chooser())
        return Chooser()(save);
    const QString filter = QStringLiteral("텍스트 파일 (*.txt *.TXT);;모든 파일 (*)");
    if (save)
        return QFileDialog::getSaveFileName(parent, QStringLiteral("항목 내보내기"), GetAppPath(QStringLiteral("PW_CODE_EXPORT.TXT")), filter);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("항목 가져오기"), GetAppPath(), filter);
}
}

bool ExportItemCodesCommand(QWidget* parent)
{
    ShowMessage(QStringLiteral("대분류와 소분류 항목을 텍스트 파일로 내보냅니다.\n\n소분류가 없는 대분류와 자산 종류는 내보내지 않습니다."),
                Mb::Ok | Mb::IconInformation);
    const QString path = ChooseFile(parent, true);
    return !path.isEmpty() && ExportItemCodes(path);
}

bool ImportItemCodesCommand(QWidget* parent)
{
    const QString path = ChooseFile(parent, false);
    return !path.isEmpty() && ImportItemCodesFromFile(path);
}

void SetCodeFileChooser(CodeFileChooser chooser)
{
    Chooser() = std::move(chooser);
}
