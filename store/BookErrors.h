#pragma once
#include <QString>

class CADODatabase;

// What the user is told when the book file itself, or a balance it cannot keep, is why something
// failed.

// "가계부 파일이 손상되었습니다." with the book's path and the backup folder.
QString DamagedBookText(const QString& path);
// A booking, edit or delete refused because it would leave an account's balance (or valuation)
// of more than the 15 digits the book keeps exactly.
QString BalanceLimitText();
// The cause of the last operation's failure on db when it lies in the file or the disk (no space,
// damage, no right to write, an input/output error), with the book's path, or is a balance the
// book cannot keep (BalanceLimitText); empty otherwise.
QString BookFailureCause(const CADODatabase& db);
// The same naming another path (a book built or re-keyed under a temporary name).
QString BookFailureCause(const CADODatabase& db, const QString& path);
// What a failed open of a book is told as: damage found after the key was proven is named; a
// refused key (a wrong password or a damaged first page, which cannot be told apart) and a book
// held by another program keep the usual text.
QString OpenFailureText(const CADODatabase& db, const QString& usual);
// Whether the last failure was a refused current password.
bool FailedOnPassword(const CADODatabase& db);
// The cause for the book in g_db when there is one, else the caller's own text.
QString BookFailureText(const QString& usual);
