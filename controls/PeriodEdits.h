#pragma once

class QLineEdit;
class CDlgCal;

// The period edits of the pages that show an accounting month: two date edits that these
// functions fill, step and let the user pick. None of them refreshes the page.
void SetAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit);
bool PrevAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit);
bool NextAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit);
// Opens the date picker on the edit's date; false when the text names no date or on cancel.
bool PickDateIntoEdit(QLineEdit* edit);
// The same with the picker supplied (tests answer it without a modal loop).
bool PickDateIntoEdit(QLineEdit* edit, CDlgCal& picker);
