#pragma once

struct sqlite3;

// The functions of the book's dialect that the engine lacks: Cstr, IIf, Year, Month, Day, Hour,
// Minute, Second; and pw_money / pw_date / pw_bit, which bring a written amount to four decimals,
// a written date to its stored form and a written yes/no value to -1 or 0. pw_add(balance, amount)
// moves a balance exactly, and sum() replaces the engine's own with an exact sum of amounts
// (past what a double keeps, its decimal text). Returns the engine's result code.
int RegisterDbFunctions(sqlite3* db);

// The failure code (SQLITE_CONSTRAINT_FUNCTION) of a statement refused by pw_add because the
// balance it would leave has more than the 15 digits the book keeps exactly.
constexpr int kBalanceLimitCode = 19 | (4 << 8);
