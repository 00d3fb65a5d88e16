#pragma once

// The indexes on the transaction and memo dates, through which a month, a day or a period is read
// without passing over the whole book. They change no column and no result, only the speed;
// creating them again does nothing. False when one cannot be created (the book still works).
bool EnsureDateIndexes();
