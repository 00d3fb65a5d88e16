/*
 * Reads and writes single entries of an ini file, going back to the disk at each call and keeping
 * nothing in memory between calls. Reads scan the lines, noting whether the current section is the
 * wanted one, and stop at the first matching key. A write edits the same list of lines, so
 * comments, blank lines and other sections survive, then stores the whole text through
 * CheckedFile.
 */
#include "platform/IniFile.h"

#include "platform/CheckedFile.h"
#include "platform/FileOps.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QStringList>

namespace {
// The file's lines; a missing file has none. False when the file exists but cannot be read.
bool ReadLines(const QString& path, QStringList* lines)
{
    lines->clear();
    QFile file(path);
    // An absent file counts as a successful read of no lines, which lets the first write create
    // it.
    if (!file.open(QIODevice::ReadOnly))
        return !file.exists();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QString text = QString::fromUtf8(bytes);
    text.remove(QLatin1Char('\r'));
    *lines = text.split(QLatin1Char('\n'));
    // Text that ends in a newline splits into one extra empty piece: "a=1\n" gives "a=1" and "".
    // Kept, it would add a blank line at each write, since WriteString appends its own newline.
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    return true;
}

QStringList ReadLines(const QString& path)
{
    QStringList lines;
    ReadLines(path, &lines);
    return lines;
}

// The section name of a "[name]" line, or a null string when the line is none.
QString SectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool KeyValueOf(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    // The first "=" splits, so "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    *value = t.mid(eq + 1).trimmed();
    return true;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
}

namespace IniFile {
QString ReadString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    bool inSection = false;
    for (const QString& line : ReadLines(path)) {
        const QString name = SectionOf(line);
        if (!name.isNull()) {
            inSection = SameName(name, section);
            continue;
        }
        QString k, v;
        if (inSection && KeyValueOf(line, &k, &v) && SameName(k, key)) {
            // One matching pair of quotes comes off after trimming, so a quoted value keeps its
            // outer spaces; the size check spares a lone quote.
            if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                                  || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return defaultValue;
}

int ReadInt(const QString& path, const QString& section, const QString& key, int defaultValue)
{
    const QString text = ReadString(path, section, key, QString());
    // The null default marks a missing key; text that is there but is no number reads 0, not
    // defaultValue.
    if (text.isNull())
        return defaultValue;
    return ParseLeadingInt(text);
}

bool WriteString(const QString& path, const QString& section, const QString& key, const QString& value, QString* failure)
{
    // A value is one line in the file.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    QStringList lines;
    // A file that is there but cannot be read is never replaced by the one entry written now.
    if (!ReadLines(path, &lines)) {
        if (failure)
            *failure = FileNotStoredText(path, QStringLiteral("파일을 읽을 수 없습니다."));
        return false;
    }
    const QString entry = key + QLatin1Char('=') + clean;
    qsizetype sectionStart = -1;
    qsizetype lastInSection = -1;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        const QString name = SectionOf(lines[i]);
        if (!name.isNull()) {
            // Only the first section of that name is edited. ReadString also searches later ones
            // of the same name, but meets an entry added here first.
            if (sectionStart >= 0)
                break;
            if (SameName(name, section)) {
                sectionStart = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        QString k, v;
        if (KeyValueOf(lines[i], &k, &v)) {
            if (SameName(k, key)) {
                lines[i] = entry;
                written = true;
            }
            lastInSection = i;
        } else if (!lines[i].trimmed().isEmpty()) {
            lastInSection = i;
        }
    }
    if (!written) {
        if (sectionStart >= 0) {
            // The entry follows the section's last line that is not blank, so blank lines before
            // the next header stay there: with "[A]", "x=1", "", "[B]" lastInSection is 1 and the
            // entry lands at index 2.
            lines.insert(lastInSection + 1, entry);
        } else {
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        }
    }

    CheckedFile file(path);
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    if (failure)
        *failure = file.errorText();
    return false;
}
}
