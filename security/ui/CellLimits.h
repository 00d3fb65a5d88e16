#pragma once
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Keeps what a cell or a password field holds to code page 949 text within a number of bytes, at
// every edit: typing past the limit is refused at a character boundary, a paste is cut there, and
// characters the encryption cannot take never get in. What was cut or dropped is said beside the
// field (a tool tip), without a box, so that typing and the vault's idle count go on: limitNotice
// when the limit cut the edit, and that characters were dropped.

// One line (line breaks are dropped); budget() gives the bytes the whole line may take.
void LimitLineText(QLineEdit* edit, std::function<int()> budget, const QString& limitNotice = QString());
void LimitMemoText(QPlainTextEdit* memo, int limit, const QString& limitNotice);
