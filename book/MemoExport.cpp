#include "book/MemoExport.h"

#include "platform/CheckedFile.h"
#include "platform/FileOps.h"
#include "store/ListControl.h"
#include "store/MemoStore.h"

#include <QDir>
#include <QIODevice>
#include <QMap>
#include <QTextBoundaryFinder>
#include <cerrno>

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

// Writes the file through a temporary one that replaces it only when every write succeeded; 0,
// or the errno of the failure (an input/output error when the writer gave up by itself).
int SaveFile(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    CheckedFile file(path);
    // Without commit the temporary file goes and an existing file stays as it was.
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit())
        return 0;
    return file.error() ? file.error() : EIO;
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

bool SaveWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* failure)
{
    const int error = SaveFile(path, write);
    if (error && failure)
        *failure = FileNotStoredText(path, FileErrorCause(error));
    return error == 0;
}

bool ListedMemos(const IListControl& list, QList<ExportMemo>& memos)
{
    memos.clear();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        ExportMemo memo;
        memo.date = list.GetItemText(row, 0);
        bool read = false;
        if (GetMemo(static_cast<int>(list.GetItemData(row)), memo.title, memo.text, &read) >= 0)
            memos << memo;
        else if (!read)
            return false;
    }
    return true;
}

bool ExportMemosToFile(const QString& path, const QList<ExportMemo>& memos, QString* failure)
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
        failure);
}

QStringList ExportMemosToFolder(const QString& folder, const QList<ExportMemo>& memos, int* saved)
{
    // The files not written, by cause: a full disk refuses many at once and says so once.
    QMap<int, QStringList> failed;
    int written = 0;
    const QDir dir(folder);
    for (const ExportMemo& memo : memos) {
        const QString path = dir.filePath(MemoFileName(memo.date, memo.title));
        const auto write = [&memo](QIODevice& device) { return WriteMemoText(device, memo.text); };
        if (const int error = SaveFile(path, write))
            failed[error] << path;
        else
            ++written;
    }
    if (saved)
        *saved = written;
    QStringList texts;
    for (auto it = failed.cbegin(); it != failed.cend(); ++it)
        texts << FileNotStoredText(it.value().join(QLatin1Char('\n')), FileErrorCause(it.key()));
    // Not one file written: said in one message, which no word of a save may follow.
    if (written == 0 && !texts.isEmpty())
        return {QStringLiteral("메모를 하나도 저장하지 못했습니다.\n\n") + texts.join(QStringLiteral("\n\n"))};
    return texts;
}
