#pragma once
#include "store/ListControl.h"

#include <QStatusBar>
#include <functional>

class CStaticEx;
class QComboBox;

// Where the status bar's figures come from: the book of the logged-in user.
struct StatusSource {
    // The one-line summary of the current accounting period.
    std::function<QString()> periodSummary;
    // Every account that transactions may use into both combos, item data the account key.
    std::function<void(IComboControl& first, IComboControl& second)> fillAccountCombos;
};

// The main window's status bar: the period summary on the left, two balance combos on the right,
// each showing the account chosen for it in the options.
class CStatusBarCtrlEx : public QStatusBar
{
    Q_OBJECT
public:
    explicit CStatusBarCtrlEx(StatusSource source, QWidget* parent = nullptr);

    // Fills everything anew; a hand-made combo choice is forgotten.
    void Refresh();
    // Shows nothing of any book (while no user is logged in).
    void Clear();

    QString SummaryText() const;
    // The summary as the field shows it at its present width.
    QString ShownSummary() const;
    QComboBox* FirstCombo() const { return m_combo1; }
    QComboBox* SecondCombo() const { return m_combo2; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitCombos();

    StatusSource m_source;
    QComboBox* m_combo1;
    QComboBox* m_combo2;
    CStaticEx* m_summary;
};
