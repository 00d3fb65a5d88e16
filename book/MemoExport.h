#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class IListControl;
class QIODevice;

// Exporting day memos to text files: UTF-8 with CR LF line ends, each file written whole or not
// at all.

struct ExportMemo {
    QString date;  // "%d-%02d-%02d"
    QString title;
    QString text;
};

// Replaces each of : ? * / \ | < > " by "_" and drops control characters and the marks that
// change the direction of the text shown.
void SanitizeFileName(QString& name);
// The longest start of the text whose UTF-8 form fits the bytes, cut between characters.
QString LeftUtf8(const QString& text, int maxBytes);
// "[date] title.txt", made safe as a file name, with the title shortened so that the whole name
// fits the 255 bytes a file name may have.
QString MemoFileName(const QString& date, const QString& title);

// The record of the one-file export: "[date] title", the text, each ending with CR LF.
bool WriteMemoRecord(QIODevice& device, const ExportMemo& memo);
// The memo text alone, with CR LF line ends and no final line break added.
bool WriteMemoText(QIODevice& device, const QString& text);

// Writes the file through a temporary one that replaces it only when every write succeeded;
// false with the message that names the file and the cause.
bool SaveWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* failure = nullptr);

// The memos of the list's rows, in list order: the row's date text with the stored title and
// text; a memo deleted since is left out. False when a memo could not be read (an export of the
// rest would pass for the whole).
bool ListedMemos(const IListControl& list, QList<ExportMemo>& memos);
// All memos into one file; false with the message naming the file and the cause.
bool ExportMemosToFile(const QString& path, const QList<ExportMemo>& memos, QString* failure = nullptr);
// One file per memo in the folder; returns the messages for the files that could not be written,
// one per cause, each naming its files, or, when not one file was written, a single message that
// says so first. saved counts the files written.
QStringList ExportMemosToFolder(const QString& folder, const QList<ExportMemo>& memos, int* saved = nullptr);
