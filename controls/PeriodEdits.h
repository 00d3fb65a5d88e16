#pragma once
#include <QString>
#include <functional>

class CDlgCal;
class QGroupBox;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

// The period edits of the pages that show an accounting month: two date edits that these
// functions fill, step and let the user pick. None of them refreshes the page.
void SetAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit);
bool PrevAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit);
bool NextAccountingPeriod(QLineEdit* startEdit, QLineEdit* endEdit);
// Opens the date picker on the edit's date; false when the text names no date or on cancel.
bool PickDateIntoEdit(QLineEdit* edit);
// The same with the picker supplied (tests answer it without a modal loop).
bool PickDateIntoEdit(QLineEdit* edit, CDlgCal& picker);

// The period group of the pages that show a period: "시작일" and "끝일" with their read-only
// date edits and ".." pickers, then "<< 이전달", "이번달" and "다음달 >>". Each button changes the
// edits as the functions above do and then calls changed (with the receiver as its context),
// unless the edits did not change.
struct PeriodGroup {
    QGroupBox* box = nullptr;
    QLineEdit* start = nullptr;
    QLineEdit* end = nullptr;
    QPushButton* pickStart = nullptr;
    QPushButton* pickEnd = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* thisMonth = nullptr;
    QPushButton* next = nullptr;
};
PeriodGroup NewPeriodGroup(QWidget* parent, const QString& caption, QObject* receiver, const std::function<void()>& changed);
// The control numbers the period group has on the list mode and report pages.
void SetPeriodControlIds(const PeriodGroup& group);
