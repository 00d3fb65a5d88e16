#pragma once

struct sqlite3;

// The functions of the book's dialect that the engine lacks: Cstr, IIf, Year, Month, Day, Hour,
// Minute, Second; and pw_money / pw_date, which bring a written amount to four decimals and a
// written date to its stored form. Returns the engine's result code.
int RegisterDbFunctions(sqlite3* db);
