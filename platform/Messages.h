#pragma once
#include <QEvent>
#include <QObject>
#include <QPointer>

// Private window messages. Each number keeps its historical value; a number with two meanings
// has two names. Menu commands and what the store tells the main frame are posted as messages;
// between our own windows the same meanings travel as signals, named after the message.
namespace Msg {
constexpr int Command = 0x0111;              // a menu or toolbar command; wParam the command number (Cmd::…)
constexpr int User = 0x0400;
constexpr int DataChanged = User + 1;        // to the main frame: refresh the summary and balances
constexpr int SplitterDragged = User + 1;    // calendar to child view: day-pane width follows the cursor (CCalendarCtrl::splitterDragged)
constexpr int RefreshPanel = User + 2;       // to the main frame: refresh the current panel
constexpr int GridOpenCell = User + 100;     // grid editors to the grid: open the next cell
constexpr int CalendarTyped = User + 101;    // number edit to the calendar: typed year (1) or month (2) (CCalNumberEdit::numberTyped)
constexpr int CalendarReload = User + 201;   // day panes to the calendar: reload the month (CIncomeWnd::reloadCalendar)
constexpr int BudgetEdited = User + 556;     // budget grid to the budget page: unsaved (CMyListCtrl::cellChanged)
constexpr int AutoCompleteKey = User + 1024; // completing edit to the popup: a virtual key (CEdit_Auto::autoCompleteKey)
constexpr int PickerTakeOk = User + 1024;    // category page in picker mode: taken as OK (CDlgItemEmb::pickerTakeOk)
constexpr int CategoryPicked = User + 1111;  // popup to the edit's owner: the chosen minor key (CEdit_Auto::categoryPicked)
}

// A posted private message with its two parameters.
class PwMessageEvent : public QEvent
{
public:
    PwMessageEvent(int message, qintptr wParam, qintptr lParam);

    static QEvent::Type EventType();

    int message() const { return m_message; }
    qintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }

private:
    int m_message;
    qintptr m_wParam;
    qintptr m_lParam;
};

// The control id of a posted Msg::Command; false for any other event.
bool CommandOfEvent(const QEvent* event, int* id);

// Queues the message for the target's event loop; false when there is no target.
bool PostPwMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0);

// The window that receives messages meant for the main frame (none until it exists).
void SetMainFrameObject(QObject* frame);
QObject* MainFrameObject();
