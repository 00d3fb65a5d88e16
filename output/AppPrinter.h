#pragma once

class QPrinter;

// The one printer of the program (high resolution): the print dialogs change it, so every later
// job and preview keeps the printer, paper and copies the user chose.
QPrinter& AppPrinter();
// Tests: forgets the choices (the next call makes a new printer).
void ResetAppPrinter();
