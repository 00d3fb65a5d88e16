#pragma once
#include <QFrame>
#include <QPointer>
#include <functional>

class CCalendarCtrl;
class CDbListCtrl;
class QAction;
class QToolBar;

// One day pane of calendar mode: the selected day's income and transfers (income pane) or its
// expenses (spending pane) in a list under a small toolbar. The calendar's data source fills the
// list; after every change the pane asks the calendar to reload (reloadCalendar, which the owner
// connects queued) with the row to select.
class CIncomeWnd : public QFrame
{
    Q_OBJECT
public:
    // The toolbar's command numbers.
    enum Command {
        CmdAddIncome = 1001,
        CmdModify = 1002,
        CmdDelete = 1003,
        CmdAddExpense = 1004,
        CmdAddTransfer = 1005,
        CmdHelp = 1006,
        CmdMultiSpend = 1007,
    };
    // Deletes one stored transaction and its balances; true when the book no longer holds it.
    // A refusal is told by the function.
    using DeleteFunction = std::function<bool(qint64 key)>;

    explicit CIncomeWnd(bool bIncome, QWidget* parent = nullptr);
    ~CIncomeWnd() override;

    bool IsIncome() const { return m_bIncome; }
    CDbListCtrl* List() const { return m_list; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The toolbar button of a command, nullptr when this pane has none.
    QAction* Action(int command) const;
    void OnCommand(int command);
    // The calendar whose day new entries go on; without one nothing is added.
    void SetCalendar(CCalendarCtrl* calendar);

    // Replaces the transaction store's delete (tests); an empty function restores it.
    static void SetDeleteFunction(DeleteFunction function);

signals:
    // The calendar should reload its day and select these rows of the panes (-1: the last).
    void reloadCalendar(int incomeSel, int spendingSel);

private:
    void AddButton(int command, const QString& caption, int image, const QString& name);
    // Shows the entry dialog for the calendar's day, again after each "저장후 다시 입력".
    void OnAdd(int type);
    // The many-expense entry for the calendar's day.
    void OnMultiSpend();
    void OnModify();
    void OnDelete();
    // The right-click menu of a row: its transaction booked again today.
    void OnCopyToToday(const QPoint& screenPos);

    bool m_bIncome;
    QToolBar* m_toolBar;
    CDbListCtrl* m_list;
    QPointer<CCalendarCtrl> m_pCalendar;
};
