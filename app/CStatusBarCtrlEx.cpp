#include "app/CStatusBarCtrlEx.h"

#include "app/CStaticEx.h"
#include "controls/ComboBoxControl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "platform/COption.h"

#include <QComboBox>

namespace {
// The width of a combo whose accounts all fit into it; a longer one widens the combo.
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

    addWidget(m_summary, 1);
    addPermanentWidget(m_combo1);
    addPermanentWidget(m_combo2);
    Refresh();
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
