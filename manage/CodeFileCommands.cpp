/*
 * Two menu commands that each ask for a text file through one shared dialog helper and hand the
 * chosen path to the item code store, whose result becomes theirs.
 */
#include "manage/CodeFileCommands.h"

#include "platform/AppPaths.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "store/ItemCodes.h"

namespace {
QString ChooseFile(bool save)
{
    const QString filter = QStringLiteral("텍스트 파일 (*.txt *.TXT);;모든 파일 (*)");
    if (save)
        return FileDialogs::GetSaveFileName(QStringLiteral("항목 내보내기"), GetAppPath(QStringLiteral("PW_CODE_EXPORT.TXT")), filter);
    return FileDialogs::GetOpenFileName(QStringLiteral("항목 가져오기"), GetAppPath(), filter);
}
}

bool ExportItemCodesCommand()
{
    ShowMessage(QStringLiteral("대분류와 소분류 항목을 텍스트 파일로 내보냅니다.\n\n소분류가 없는 대분류와 자산 종류는 내보내지 않습니다."),
                Mb::Ok | Mb::IconInformation);
    const QString path = ChooseFile(true);
    // A cancelled dialog gives an empty path; the && then returns false without calling the store.
    return !path.isEmpty() && ExportItemCodes(path);
}

bool ImportItemCodesCommand()
{
    const QString path = ChooseFile(false);
    return !path.isEmpty() && ImportItemCodesFromFile(path);
}
