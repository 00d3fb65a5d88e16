#include "app/CStatusBarCtrlEx.h"

#include "app/CStaticEx.h"
#include "controls/ComboBoxControl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "platform/COption.h"

#include <QComboBox>
#include <QEvent>
#include <algorithm>

namespace {
// The width of a combo whose accounts all fit into it; a longer one widens the combo into what
// the summary leaves.
constexpr int kComboWidth = 250;

void SelectOptioned(QComboBox* combo, COption& option)
{
    ComboBoxControl control(combo);
    control.SetCurSel(-1);
    SelectComboByData(control, option.Get());
}
}

CStatusBarCtrlEx::CStatusBarCtrlEx(StatusSource source, QWidget* parent)
    : QStatusBar(parent), m_source(std::move(source))
{
    setObjectName(QStringLiteral("statusBar"));
    m_combo1 = NewCombo(this, QStringLiteral("balanceCombo1"));
    m_combo2 = NewCombo(this, QStringLiteral("balanceCombo2"));
    SetControlId(m_combo1, 101);
    SetControlId(m_combo2, 102);
    for (QComboBox* combo : {m_combo1, m_combo2}) {
        combo->setMinimumWidth(kComboWidth);
        // A balance ends the text: the combo shows its accounts whole.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    m_summary = new CStaticEx(QStringLiteral("a"), this);
    m_summary->setObjectName(QStringLiteral("summaryText"));
    SetControlId(m_summary, 103);
    m_summary->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_summary->installEventFilter(this);

    addWidget(m_summary, 1);
    addPermanentWidget(m_combo1);
    addPermanentWidget(m_combo2);
    Refresh();
}

bool CStatusBarCtrlEx::eventFilter(QObject* watched, QEvent* event)
{
    // Every change of the room the three share (the bar's width, its size grip shown) resizes the
    // summary, whose stretch takes it.
    if (watched == m_summary && event->type() == QEvent::Resize)
        FitCombos();
    return QStatusBar::eventFilter(watched, event);
}

// The layout alone would take the room for long accounts from the summary as much as from the
// combos: the summary keeps the width of its whole text, and the combos widen beyond their own
// width only into what it leaves, the narrower wish first.
void CStatusBarCtrlEx::FitCombos()
{
    // The three share this width however the layout splits it.
    const int room = m_summary->width() + m_combo1->width() + m_combo2->width();
    int spare = std::max(0, room - m_summary->sizeHint().width() - 2 * kComboWidth);
    QComboBox* combos[] = {m_combo1, m_combo2};
    auto wish = [](const QComboBox* combo) { return std::max(0, combo->sizeHint().width() - kComboWidth); };
    if (wish(combos[1]) < wish(combos[0]))
        std::swap(combos[0], combos[1]);
    const int first = std::min(wish(combos[0]), spare / 2);
    spare -= first;
    combos[0]->setMaximumWidth(kComboWidth + first);
    combos[1]->setMaximumWidth(kComboWidth + std::min(wish(combos[1]), spare));
}

void CStatusBarCtrlEx::Refresh()
{
    const QString summary = m_source.periodSummary ? m_source.periodSummary() : QString();

    ComboBoxControl first(m_combo1);
    ComboBoxControl second(m_combo2);
    first.ResetContent();
    second.ResetContent();
    if (m_source.fillAccountCombos)
        m_source.fillAccountCombos(first, second);
    SelectOptioned(m_combo1, g_optJango1);
    SelectOptioned(m_combo2, g_optJango2);

    m_summary->setText(summary);
    FitCombos();
}

void CStatusBarCtrlEx::Clear()
{
    m_combo1->clear();
    m_combo2->clear();
    m_summary->clear();
}

QString CStatusBarCtrlEx::SummaryText() const
{
    return m_summary->text();
}

QString CStatusBarCtrlEx::ShownSummary() const
{
    return m_summary->ShownText();
}
