#include "book/MemoExport.h"

#include "platform/CheckedFile.h"
#include "store/ListControl.h"
#include "store/MemoStore.h"

#include <QDir>
#include <QIODevice>
#include <QTextBoundaryFinder>

namespace {
constexpr int kMaxNameBytes = 255;

QByteArray CrLfUtf8(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines.toUtf8();
}

bool WriteAll(QIODevice& device, const QByteArray& bytes)
{
    return device.write(bytes) == bytes.size();
}

// The marks that reorder the text shown around them: in a file name they would let
// "x\u202Etxt.sh" read as a name of another kind.
bool IsBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
}

void SanitizeFileName(QString& name)
{
    static const QString kReplaced = QStringLiteral(":?*/\\|<>\"");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : std::as_const(name)) {
        if (kReplaced.contains(c))
            safe += QLatin1Char('_');
        else if (c.category() != QChar::Other_Control && !IsBidiControl(c))
            safe += c;
    }
    name = safe;
}

QString LeftUtf8(const QString& text, int maxBytes)
{
    // Cut between user-perceived characters, so that neither a surrogate pair nor a syllable
    // typed as separate jamo is split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    int used = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        used += static_cast<int>(QStringView(text).mid(end, next - end).toUtf8().size());
        if (used > maxBytes)
            break;
        end = next;
    }
    return text.left(end);
}

QString MemoFileName(const QString& date, const QString& title)
{
    QString head = QStringLiteral("[%1] ").arg(date);
    QString name = title;
    SanitizeFileName(head);
    SanitizeFileName(name);
    const QString tail = QStringLiteral(".txt");
    const int room = kMaxNameBytes - static_cast<int>(head.toUtf8().size() + tail.toUtf8().size());
    return head + LeftUtf8(name, qMax(room, 0)) + tail;
}

bool WriteMemoRecord(QIODevice& device, const ExportMemo& memo)
{
    return WriteAll(device, CrLfUtf8(QStringLiteral("[%1] %2\n%3\n").arg(memo.date, memo.title, memo.text)));
}

bool WriteMemoText(QIODevice& device, const QString& text)
{
    return WriteAll(device, CrLfUtf8(text));
}

SaveResult SaveWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    CheckedFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return SaveResult::OpenFailed;
    }
    // Without commit the temporary file goes and an existing file stays as it was.
    if (!write(file) || !file.commit()) {
        if (error)
            *error = file.errorString();
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

QList<ExportMemo> ListedMemos(const IListControl& list)
{
    QList<ExportMemo> memos;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        ExportMemo memo;
        memo.date = list.GetItemText(row, 0);
        if (GetMemo(static_cast<int>(list.GetItemData(row)), memo.title, memo.text) >= 0)
            memos << memo;
    }
    return memos;
}

SaveResult ExportMemosToFile(const QString& path, const QList<ExportMemo>& memos, QString* error)
{
    return SaveWholeFile(
        path,
        [&memos](QIODevice& device) {
            for (const ExportMemo& memo : memos) {
                if (!WriteMemoRecord(device, memo))
                    return false;
            }
            return true;
        },
        error);
}

QStringList ExportMemosToFolder(const QString& folder, const QList<ExportMemo>& memos)
{
    QStringList failed;
    const QDir dir(folder);
    for (const ExportMemo& memo : memos) {
        const QString name = MemoFileName(memo.date, memo.title);
        const auto write = [&memo](QIODevice& device) { return WriteMemoText(device, memo.text); };
        if (SaveWholeFile(dir.filePath(name), write) != SaveResult::Saved)
            failed << name;
    }
    return failed;
}
