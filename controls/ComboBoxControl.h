#pragma once
#include "store/ListControl.h"

class QComboBox;

// A combo box seen through the store's combo interface, so store functions can fill it.
class ComboBoxControl : public IComboControl
{
public:
    explicit ComboBoxControl(QComboBox* combo) : m_combo(combo) {}

    void ResetContent() override;
    int AddString(const QString& text) override;
    int GetCount() const override;
    QString GetText(int index) const override;
    bool SetItemData(int index, qint64 data) override;
    qint64 GetItemData(int index) const override;
    int GetCurSel() const override;
    void SetCurSel(int index) override;

private:
    QComboBox* m_combo;
};
