#pragma once
#include <QByteArray>
#include <QString>

// The system's text is code page 949 at its edges (code files, lengths, keys); QString inside.
QByteArray ToCp949(const QString& text, bool* ok = nullptr);
QString FromCp949(const QByteArray& bytes, bool* ok = nullptr);
bool IsCp949Encodable(const QString& text);
// Byte length in code page 949; a character outside it counts as two bytes.
int Cp949Length(const QString& text);
// The longest start of the text that fits the bytes; a character that would be split is left out.
QString Cp949Left(const QString& text, int bytes);
