#pragma once
#include <QString>

struct _tagTransfer;

// The packed transaction text: the transaction part of a frequent or scheduled transaction as
// seven lines (title, memo, minor category, amount, receiving account, paying account,
// attribute). "-1" (amount -1.000000) marks a part the template leaves to the form. Texts stay
// plain: quotes are not doubled, since the stores bind them as values.

// The most a stored packed text may take, in code page 949 bytes.
constexpr int kMaxPackedTextBytes = 255;

// The rule of every one-line text (memos, titles, names): CR and LF become blanks, so that no
// line break ever reaches a packed text or a code file.
QString OneLineText(QString text);

// Title and memo are kept to one line each (OneLineText), so the fields never shift.
QString PackTransText(const QString& title, const _tagTransfer& transfer);
// Lays the parts of the text over the record. A text that is not seven lines with numbers in
// lines 3 to 7 is damaged: false, and the record is left as it was.
bool UnpackTransText(const QString& text, _tagTransfer& transfer);
// The title (first line); empty when the text has no line feed.
QString PackedTextTitle(const QString& text);

// Whether the text fits a table.
bool PackedTextFits(const QString& text);
// The same, telling the user to shorten the memo when it does not fit.
bool CheckPackedTextLength(const QString& text);
