#pragma once
#include <QList>

class COption;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Binds a dialog's controls to options: each Bind shows the option's value in its control at
// once, SaveBindings writes every bound option back.
class CDlgVariableWrapper
{
public:
    // The kinds of binding (their historical numbers; no option holds text, so no text kind).
    enum Kind { KindInt = 0, KindComboData = 3, KindComboIndex = 4, KindCheck = 5 };

    // An edit showing the option as a signed number; saved as the text read as a signed
    // integer (0 when it is no number).
    void BindInt(QLineEdit* edit, COption& option);
    // The entry whose item data equals the option (none when no entry has it); saved as the
    // selected entry's item data, -1 when nothing is selected.
    void BindComboData(QComboBox* combo, COption& option);
    // The entry at the option's index; saved as the selected index, -1 when nothing is selected.
    void BindComboIndex(QComboBox* combo, COption& option);
    // Checked when the option is not 0; saved as 1 or 0.
    void BindCheck(QCheckBox* check, COption& option);

    // Writes every binding in binding order, changed or not. Stops at the first the settings file
    // refuses: false, failure (when given) saying why; the options written before it stay.
    bool SaveBindings(QString* failure = nullptr);

private:
    struct Binding {
        int kind;
        QWidget* control;
        COption* option;
    };
    void Bind(int kind, QWidget* control, COption& option);

    QList<Binding> m_bindings;
};
