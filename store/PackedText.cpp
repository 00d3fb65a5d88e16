/*
 * Packs a transaction template into seven lines of text and lays such a text back over a record.
 * PackTransText flattens title and memo first, because a line break in either would shift the
 * lines after it. UnpackTransText checks the whole text before it writes, then copies only the
 * parts that are set; the title is left to PackedTextTitle.
 */
#include "store/PackedText.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "store/tagTransfer.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
constexpr int kLines = 7;
const QString kNone = QStringLiteral("-1");

// Lines 3 to 7 as the writers print them: keys and codes with "%d", the amount with "%f".
bool NumberLinesAreWhole(const QStringList& lines)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]*)?$"));
    for (int i = 2; i < kLines; ++i)
        if (!(i == 3 ? number : integer).match(lines[i]).hasMatch())
            return false;
    return true;
}
}

QString OneLineText(QString text)
{
    // Each character is replaced by itself, so a CR LF pair becomes two blanks and the length
    // stays the same.
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

QString PackTransText(const QString& title, const _tagTransfer& transfer)
{
    return QStringList{OneLineText(title),
                       OneLineText(transfer.memo),
                       QString::number(transfer.low),
                       FormatFixed(transfer.money, 6),
                       QString::number(transfer.to),
                       QString::number(transfer.from),
                       QString::number(transfer.ttype)}
        .join(QLatin1Char('\n'));
}

bool UnpackTransText(const QString& text, _tagTransfer& transfer)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() != kLines || !NumberLinesAreWhole(lines))
        return false;
    // An empty memo counts as not set and leaves the record's memo alone.
    if (!lines[1].isEmpty())
        transfer.memo = lines[1];
    if (lines[2] != kNone)
        transfer.low = ParseLeadingInt(lines[2]);
    // Compared as a number, since the mark is written here as "-1.000000" and would not equal
    // kNone.
    const double money = ParseLeadingDouble(lines[3]);
    if (money != -1.0)
        transfer.money = money;
    if (lines[4] != kNone)
        transfer.to = ParseLeadingInt(lines[4]);
    if (lines[5] != kNone)
        transfer.from = ParseLeadingInt(lines[5]);
    if (lines[6] != kNone)
        transfer.ttype = ParseLeadingInt(lines[6]);
    return true;
}

QString PackedTextTitle(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? QString() : text.left(end);
}

bool PackedTextFits(const QString& text)
{
    // Counted in bytes, not characters: a Hangul syllable takes two in code page 949.
    return Cp949Length(text) <= kMaxPackedTextBytes;
}

bool CheckPackedTextLength(const QString& text)
{
    if (PackedTextFits(text))
        return true;
    ShowMessage(QStringLiteral("메모의 길이를 줄여 주세요.\n\n모든 데이타를 포함하여 255글자까지 사용할 수 있습니다."));
    return false;
}
