#include "app/CStatusBarCtrlEx.h"

#include "app/CStaticEx.h"
#include "controls/ComboBoxControl.h"
#include "controls/ListHelpers.h"
#include "platform/COption.h"

#include <QComboBox>

namespace {
constexpr int kComboWidth = 250;

QComboBox* MakeCombo(QWidget* parent, const QString& name, int controlId)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setProperty("controlId", controlId);
    combo->setFixedWidth(kComboWidth);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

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
    m_combo1 = MakeCombo(this, QStringLiteral("balanceCombo1"), 101);
    m_combo2 = MakeCombo(this, QStringLiteral("balanceCombo2"), 102);
    m_summary = new CStaticEx(QStringLiteral("a"), this);
    m_summary->setObjectName(QStringLiteral("summaryText"));
    m_summary->setProperty("controlId", 103);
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
