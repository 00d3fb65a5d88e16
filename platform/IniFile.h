#pragma once
#include <QString>

// Private-profile style ini access: sections and keys are case-insensitive, a missing file,
// section or key gives the default, and every write goes to the file at once. The file is
// UTF-8 and is replaced through a proven temporary file (CheckedFile), so neither a crash nor a
// full disk leaves it truncated; a file that exists but cannot be read is never rewritten.
namespace IniFile {
QString ReadString(const QString& path, const QString& section, const QString& key, const QString& defaultValue);
// An optional sign and the leading digits; text that does not start with a number reads 0.
int ReadInt(const QString& path, const QString& section, const QString& key, int defaultValue);
// False, with the file left as it was, when it cannot be read or written; failure, when given, then
// holds what the person is told: the file was not stored, and why.
bool WriteString(const QString& path, const QString& section, const QString& key, const QString& value, QString* failure = nullptr);
}
