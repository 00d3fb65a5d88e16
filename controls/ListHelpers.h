#pragma once
#include "store/ListControl.h"

#include <QString>

class QLineEdit;

// The list and dialog chores that many pages share.
bool SelectComboByData(IComboControl& combo, qint64 data);
bool MoveListRow(IListControl& list, bool up);
// The first row whose item data is data, or -1.
int FindRowByData(const IListControl& list, qint64 data);
void SelectListRow(IListControl& list, int row, bool focus);
// The selected row, or -1 (with "항목이 선택되지 않았습니다.." when asked for).
int GetSelectedRow(const IListControl& list, bool message);
// Yes/No question before a delete: the name, then "\n\n정말로 삭제하겠습니까?".
bool ConfirmDelete(const QString& name);
// Reads the period of two date edits into out[0..5].
bool CheckDateRange(const QLineEdit* startEdit, const QLineEdit* endEdit, int out[6]);
