#pragma once
#include "store/ListControl.h"

class QListWidget;

// A list box seen through the store's combo interface. As with a native list box, changes made
// through it notify nothing: only the user's own selection changes reach the owner.
class ListBoxControl : public IComboControl
{
public:
    explicit ListBoxControl(QListWidget* list, int itemHeight = 20) : m_list(list), m_itemHeight(itemHeight) {}

    void ResetContent() override;
    int AddString(const QString& text) override;
    int GetCount() const override;
    QString GetText(int index) const override;
    bool SetItemData(int index, qint64 data) override;
    // -1 for an index outside the list.
    qint64 GetItemData(int index) const override;
    int GetCurSel() const override;
    // -1 clears the selection.
    void SetCurSel(int index) override;

    int InsertString(int index, const QString& text);
    bool DeleteString(int index);
    bool SetText(int index, const QString& text);

    QListWidget* Widget() const { return m_list; }

private:
    QListWidget* m_list;
    int m_itemHeight;
};
