/*
 * Shared list, combo and question helpers, written against the store's control interfaces so that
 * they work on whatever widget stands behind them. Searches go by item data, and a missing
 * selection is reported with one common message.
 */
#include "controls/ListHelpers.h"

#include "platform/MessageBox.h"
#include "store/DataHelpers.h"

#include <QLineEdit>
#include <QStringList>

namespace {
QString NoSelectionText()
{
    return QStringLiteral("항목이 선택되지 않았습니다..");
}
}

// The first match wins; without one the current selection stays as it was.
bool SelectComboByData(IComboControl& combo, qint64 data)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) == data) {
            combo.SetCurSel(i);
            return true;
        }
    }
    return false;
}

int FindRowByData(const IListControl& list, qint64 data)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemData(row) == data)
            return row;
    }
    return -1;
}

bool MoveListRow(IListControl& list, bool up)
{
    const int row = list.GetSelectedItem();
    if (row < 0) {
        ShowMessage(NoSelectionText());
        return false;
    }
    const int target = up ? row - 1 : row + 1;
    // Moving the first row up or the last one down ends here, without a message.
    if (target < 0 || target >= list.GetItemCount())
        return false;
    // The texts and the item data must be read before DeleteItem, as the row is rebuilt from them.
    QStringList texts;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        texts << list.GetItemText(row, c);
    const qint64 data = list.GetItemData(row);
    // With the row gone first, target is right in both directions: moving A down in A B C leaves B
    // C, and inserting at 1 gives B A C.
    list.DeleteItem(row);
    const int inserted = list.InsertItem(target, texts.value(0));
    for (int c = 1; c < texts.size(); ++c)
        list.SetItemText(inserted, c, texts[c]);
    list.SetItemData(inserted, data);
    list.SelectItem(inserted, true);
    return true;
}

void SelectListRow(IListControl& list, int row, bool focus)
{
    list.SelectItem(row, focus);
}

int GetSelectedRow(const IListControl& list, bool message)
{
    const int row = list.GetSelectedItem();
    if (row < 0 && message)
        ShowMessage(NoSelectionText());
    return row;
}

bool ConfirmDelete(const QString& name)
{
    // Any answer but Yes counts as a refusal.
    return ShowMessage(name + QStringLiteral("\n\n정말로 삭제하겠습니까?"), Mb::YesNo | Mb::IconQuestion) == Mb::IdYes;
}

bool CheckDateRange(const QLineEdit* startEdit, const QLineEdit* endEdit, int out[6])
{
    // The QString arguments choose the overload that works on texts, so this does not call itself.
    return CheckDateRange(startEdit->text(), endEdit->text(), out);
}
