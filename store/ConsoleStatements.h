#pragma once
#include <QString>

// What the SQL console lets a maintainer run on the open book: one statement at a time, in the
// book's dialect, never one that reaches outside the book or changes its key.

// What runs of the edit's text: exactly what it holds, its line breaks (CR LF, CR, LF, and the
// paragraph and line separators the edit keeps them as) made blanks, except inside a text or a
// quoted name, where each stays one line feed. Every other character stays (a no-break space is
// no blank to the engine).
QString ConsoleStatementLine(const QString& typed);

// Why the console refuses the statement; empty when it may run. Refused: a control character
// other than tab, carriage return and line feed (unseen in the edit; the engine ends a statement
// at a NUL), a format character and any other default-ignorable one such as a zero-width space or
// a Hangul filler (the statement would read as another one), "--" or "/*" outside texts, names
// and dates (what runs would read them as comments), attaching or detaching a database file and
// loading an extension (they reach outside the open book), the key and encryption pragmas and the
// password statement (a password change belongs to the password dialog, which checks the current
// password first). A second statement chained behind the first is left to the database layer,
// which refuses it with its own reason.
QString ConsoleRefusal(const QString& statement);
