#pragma once
#include "platform/LeftoverFiles.h"

#include <QString>
#include <QStringList>
#include <string_view>

// The checks of a new user's id and password and of a password change. Each returns the message
// of the first refusal, or an empty text when the entries may be used; empty entries are the
// caller's (the dialogs then do nothing).

// False when the id holds a character that a file name cannot hold.
bool IsValidUserId(const QString& id);
// False when the id would break an ini section name: brackets, "=", line breaks or other
// control characters.
bool IsIniSafeUserId(const QString& id);

// The id as typed, without the blanks at either end.
QString EnteredUserId(const QString& text);
// False for an id that names a section the program keeps in the ini file itself (compared without
// regard to case), or one too long for the file names built from it.
bool IsFreeUserId(const QString& id);
// The longest id in UTF-8 bytes. A file name holds 255, and the longest name the program builds
// from an id is the journal of a book being built, "<id>.mdb.<pid>.creating-journal", with a
// process id of up to 7 digits. The copies' names are shorter, and their temporary names turn
// short where they would pass the limit.
inline constexpr int kMaxUserIdBytes =
    255 - static_cast<int>(std::string_view(".mdb..creating-journal").size()) - LeftoverFiles::kMaxPidDigits;

// existingIds: the users there are; an id equal to one of them in another letter case is refused
// (the same id is refused by the book's creation).
QString NewUserRefusal(const QString& id, const QString& password, const QString& confirmation,
                       const QStringList& existingIds);
QString ChangePassRefusal(const QString& current, const QString& newPassword, const QString& confirmation);
