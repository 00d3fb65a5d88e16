#pragma once
#include <QDate>

class QLineEdit;
class QWidget;

// A dialog's date shown in three read-only edits (year, month, day), changed only by the date
// picker and the day buttons.
struct DayEdits {
    QLineEdit* year = nullptr;
    QLineEdit* month = nullptr;
    QLineEdit* day = nullptr;

    void Show(const QDate& date) const;
    // Invalid when the edits hold no date.
    QDate Date() const;
    // The date that many days later (earlier for a negative count); nothing without a date.
    void MoveDays(int days) const;
    // The date picker on the shown date (today without one); the date picked is shown. True on OK.
    bool Pick(QWidget* parent) const;
};
