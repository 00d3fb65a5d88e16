#pragma once

struct sqlite3;

// The functions of the book's dialect that the engine lacks: Cstr, IIf, Year, Month, Day, Hour,
// Minute, Second; and pw_money / pw_date / pw_bit, which bring a written amount to four decimals,
// a written date to its stored form and a written yes/no value to -1 or 0. Returns the engine's
// result code.
int RegisterDbFunctions(sqlite3* db);
