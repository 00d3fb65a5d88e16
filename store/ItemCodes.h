#pragma once
#include <QString>

// Category code files: plain text, one entry per line, sections "[수입]", "[대체]", "[지출]" with
// majors and indented minors, and "[자산]" with account kinds ("name|type"); "#" starts a comment.
// Written in code page 949 with CR LF; read as UTF-8 when the file is valid UTF-8, else as code
// page 949. Every import is one change: a file that stops half-way leaves the book as it was.

// "PW_CODE.TXT" in the home folder.
QString DefaultCodeFilePath();
// Writes the built-in default code file; false when it cannot be written.
bool WriteDefaultCodeFile(const QString& path);

// Writes every major that has minors, with its minors, by kind (expense, income, transfer) and
// order; account kinds are not written. A major the file cannot carry (starting with "#", "[" or a
// blank) is left out with its minors and named in a message; control characters in names are
// written as blanks. False with nothing written when there is no minor to write.
bool ExportItemCodes(const QString& path);
// Adds the categories and account kinds of the file; on the first bad line (a control character
// other than a tab among them) a message says why and nothing of the file stays. An end-of-file
// mark (Ctrl+Z) at the end is dropped.
bool ImportItemCodes(const QString& path);
// Asks whether every category is deleted first, then imports; "항목 가져오기가 성공했습니다." on success.
// A failed import also keeps the categories it would have deleted; a question closed without an
// answer imports nothing.
bool ImportItemCodesFromFile(const QString& path);
// Offers the default categories and account kinds to a new book: writes the default code file
// when it is missing (so the user may edit it while the question is open), asks (naming the file
// by its path), and imports it. A code file that cannot be written is told (with its cause) and
// nothing is offered.
bool ImportDefaultCodes();
