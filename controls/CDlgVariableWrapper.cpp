/*
 * Ties edits, combo boxes and check boxes to integer options through one list of bindings. The
 * public Bind functions pass a kind to Bind, which records the pair and fills the control;
 * SaveBindings later walks the list and converts each control back by the same kind.
 */
#include "controls/CDlgVariableWrapper.h"

#include "platform/COption.h"
#include "platform/Numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void CDlgVariableWrapper::Bind(int kind, QWidget* control, COption& option)
{
    // Only pointers are kept, so control and option must both still exist when SaveBindings runs.
    m_bindings.append(Binding{kind, control, &option});
    const int value = option.Get();
    switch (kind) {
    case KindInt:
        static_cast<QLineEdit*>(control)->setText(QString::number(value));
        break;
    // The combo needs its entries before it is bound, as the search covers only those present. The
    // first match wins, and an entry without item data counts as 0.
    case KindComboData: {
        auto* combo = static_cast<QComboBox*>(control);
        int index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i) {
            if (combo->itemData(i).toLongLong() == value)
                index = i;
        }
        combo->setCurrentIndex(index);
        break;
    }
    case KindComboIndex: {
        auto* combo = static_cast<QComboBox*>(control);
        // With three entries a stored 5 selects nothing, and a later save then writes -1 in its
        // place.
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
        break;
    }
    case KindCheck:
        static_cast<QCheckBox*>(control)->setChecked(value != 0);
        break;
    default:
        break;
    }
}

void CDlgVariableWrapper::BindInt(QLineEdit* edit, COption& option)
{
    Bind(KindInt, edit, option);
}

void CDlgVariableWrapper::BindComboData(QComboBox* combo, COption& option)
{
    Bind(KindComboData, combo, option);
}

void CDlgVariableWrapper::BindComboIndex(QComboBox* combo, COption& option)
{
    Bind(KindComboIndex, combo, option);
}

void CDlgVariableWrapper::BindCheck(QCheckBox* check, COption& option)
{
    Bind(KindCheck, check, option);
}

namespace {
// What the control of a binding saves.
int ControlValue(int kind, QWidget* control)
{
    switch (kind) {
    case CDlgVariableWrapper::KindInt:
        return ParseLeadingInt(static_cast<QLineEdit*>(control)->text());
    case CDlgVariableWrapper::KindComboData: {
        const auto* combo = static_cast<QComboBox*>(control);
        // The test is needed because the missing data of an empty selection would convert to 0, a
        // value an entry may really have.
        return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
    }
    case CDlgVariableWrapper::KindComboIndex:
        return static_cast<QComboBox*>(control)->currentIndex();
    case CDlgVariableWrapper::KindCheck:
        return static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
    default:
        return 0;
    }
}
}

bool CDlgVariableWrapper::SaveBindings(QString* failure)
{
    for (const Binding& binding : m_bindings)
        if (!binding.option->SetInt(ControlValue(binding.kind, binding.control), failure))
            return false;
    return true;
}
