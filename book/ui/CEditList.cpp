/*
 * Edits expense rows in place: a click or the next-cell timer leads to EditCell, which puts the
 * editor suited to the column over the cell. When an edit ends, OnEndLabelEdit writes the result
 * into the row, emits signals for whatever depends on it and schedules the next cell. All values
 * live as cell text, and a choice takes two neighbouring columns, its text and then its key.
 * Choice lists and new rows are asked for by signal, so they must be supplied by whoever listens.
 */
#include "book/ui/CEditList.h"

#include "book/TransferForm.h"
#include "book/ui/CAutoEditItem.h"
#include "book/ui/CComboItem.h"
#include "book/ui/CDbEditItem.h"
#include "book/ui/CEditItem.h"
#include "book/ui/CNacWnd.h"
#include "controls/CellOverlay.h"
#include "platform/COption.h"
#include "store/CategoryStore.h"
#include "store/tagTransfer.h"

#include <QKeyEvent>

CEditList::CEditList(QWidget* parent) : CDbListCtrl(parent), m_overlay(new CellOverlay(this))
{
    // The rows stay where they were typed; the grid edits them itself.
    SetSortEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_timerNext.setSingleShot(true);
    m_timerNext.setInterval(kNextCellDelayMs);
    // The target is read when the timer fires, so the latest StartNext decides which cell opens.
    connect(&m_timerNext, &QTimer::timeout, this, [this] { EditCell(m_nNextRow, m_nNextCol); });
    // Scrolling by the user ends the edit, as a click beside it does.
    connect(m_overlay, &CellOverlay::userScrolled, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void CEditList::SetColumnKindCallback(ColumnKindFunction function)
{
    m_pfnColumnKind = std::move(function);
}

// Without a callback each column is edited as plain text.
int CEditList::ColumnKind(int column) const
{
    return m_pfnColumnKind ? m_pfnColumnKind(column) : CellKind::Text;
}

Qt::Alignment CEditList::ColumnAlignment(int column) const
{
    switch (GetColumnAlign(column)) {
    case AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case AlignCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A hidden editor counts as none, which makes EditorCell return its default cell as well.
QWidget* CEditList::Editor() const
{
    QWidget* editor = m_overlay->Editor();
    return editor && !editor->isHidden() ? editor : nullptr;
}

CellRef CEditList::EditorCell() const
{
    return Editor() ? CellRef{m_overlay->Row(), m_overlay->Column()} : CellRef();
}

// The date column is tested before its kind and only emits a signal, so null here can mean that no
// in-place editor was wanted. Null also comes back when ShowCell refuses the cell.
QWidget* CEditList::EditCell(int row, int column)
{
    if (column == OutgoingCol::Date) {
        emit dateWanted(row);
        return nullptr;
    }
    switch (ColumnKind(column)) {
    case CellKind::Choice:
        return EditCombo(row, column);
    case CellKind::AutoText:
        return EditAutoText(row, column);
    case CellKind::Money:
        return EditMoney(row, column);
    default:
        return EditText(row, column);
    }
}

// Callers scroll first because PlaceEditor takes the cell's rectangle, which is only right once
// the cell has stopped moving.
bool CEditList::ShowCell(int row, int column)
{
    return row >= 0 && row < GetItemCount() && m_overlay->ScrollIntoView(row, column);
}

template <class Editor, class... Args>
Editor* CEditList::PlaceEditor(int row, int column, const Args&... args)
{
    auto* editor = new Editor(this, row, column, args...);
    editor->setGeometry(m_overlay->CellRect(row, column));
    m_overlay->Attach(editor, row, column);
    return editor;
}

CEditItem* CEditList::EditText(int row, int column)
{
    if (!ShowCell(row, column))
        return nullptr;
    auto* editor = PlaceEditor<CEditItem>(row, column, GetItemText(row, column));
    editor->Begin();
    return editor;
}

CAutoEditItem* CEditList::EditAutoText(int row, int column)
{
    if (!ShowCell(row, column))
        return nullptr;
    // OnAutoCompletePick receives only a category key, so the row it has to fill is remembered
    // here.
    m_nAutoRow = row;
    m_nAutoCol = column;
    // g_wndNac is global, so its type is set again at each opening, whatever was left in it
    // before.
    g_wndNac.m_nType = TransType::Expense;
    auto* editor = PlaceEditor<CAutoEditItem>(row, column, GetItemText(row, column));
    editor->m_bAutoComplete = g_optUseItemAutocomp.IsOn();
    editor->Begin();
    return editor;
}

CDbEditItem* CEditList::EditMoney(int row, int column)
{
    if (!ShowCell(row, column))
        return nullptr;
    auto* editor = PlaceEditor<CDbEditItem>(row, column, GetItemText(row, column));
    editor->Begin();
    return editor;
}

CComboItem* CEditList::EditCombo(int row, int column)
{
    if (!ShowCell(row, column))
        return nullptr;
    // The minors are those of this row's major, whichever row chose a major last.
    if (column == OutgoingCol::Minor)
        emit minorChoicesWanted(row);
    // The lists are read only after the signal above, so a directly connected handler has already
    // refilled the minors. A column without a valid list opens an empty combo.
    const int list = ChoiceListOf(column);
    const bool known = list >= 0 && list < kChoiceLists;
    auto* editor = PlaceEditor<CComboItem>(row, column, known ? m_lsCombo[list] : QStringList(), known ? m_arComboData[list] : QList<int>());
    editor->Drop();
    return editor;
}

// List n owns columns 2n and 2n + 1: list 1 writes its text to column 2 and its key to column 3.
// False means the list, row or key was not found and the row is unchanged.
bool CEditList::SetComboCell(int row, int list, int itemData)
{
    if (list < 0 || list >= kChoiceLists || row < 0 || row >= GetItemCount())
        return false;
    const qsizetype index = m_arComboData[list].indexOf(itemData);
    if (index < 0 || index >= m_lsCombo[list].size())
        return false;
    SetItemText(row, 2 * list, m_lsCombo[list][index]);
    SetItemText(row, 2 * list + 1, QString::number(itemData));
    return true;
}

OutgoingRow CEditList::RowCells(int row) const
{
    OutgoingRow cells;
    for (int column = 0; column < GetColumnCount(); ++column)
        cells.append(GetItemText(row, column));
    return cells;
}

QList<OutgoingRow> CEditList::Rows() const
{
    QList<OutgoingRow> rows;
    for (int row = 0; row < GetItemCount(); ++row)
        rows.append(RowCells(row));
    return rows;
}

int CEditList::AppendRow(const OutgoingRow& cells)
{
    // value(0) gives an empty string for an empty record, so a row is inserted even then.
    const int row = InsertItem(GetItemCount(), cells.value(0));
    for (int column = 1; column < cells.size(); ++column)
        SetItemText(row, column, cells[column]);
    return row;
}

void CEditList::RemoveRow(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // A cell waiting to open may no longer be where it was.
    m_timerNext.stop();
    DeleteItem(row);
    // The remembered row follows its shifted neighbours: with 4 remembered, removing row 2 makes
    // it 3, while removing row 4 makes it -1, which OnAutoCompletePick ignores.
    if (m_nAutoRow == row)
        m_nAutoRow = -1;
    else if (m_nAutoRow > row)
        --m_nAutoRow;
    emit rowRemoved(row);
}

void CEditList::StartNext(int row, int column)
{
    m_nNextRow = row;
    m_nNextCol = column;
    m_timerNext.start();
}

// An edit that ends without text changes nothing and opens no further cell.
void CEditList::OnEndLabelEdit(int row, int column, const std::optional<QString>& text, int itemData)
{
    if (row < 0 || row >= GetItemCount() || !text)
        return;
    SetItemText(row, column, *text);
    if (ColumnKind(column) == CellKind::Choice)
        SetItemText(row, column + 1, QString::number(itemData));
    // A minor belongs to its major, so its text and key are cleared together, even when the same
    // major is chosen again.
    if (column == OutgoingCol::Major) {
        SetItemText(row, OutgoingCol::Minor, QString());
        SetItemText(row, OutgoingCol::MinorKey, QString());
        emit minorChoicesWanted(row);
    } else if (column == OutgoingCol::Account || column == OutgoingCol::AccountKey || column == OutgoingCol::Amount) {
        // A row that moves to another account no longer counts against the old one.
        emit accountChoicesWanted();
        emit totalWanted();
    }
    // The row is read again after the writes above, so the choice of the next cell sees a cleared
    // minor. A negative row ends the walk.
    const CellRef next = NextCellAfterEdit(row, column, RowCells(row), g_optTransMoneyFocus.IsOn());
    if (next.row >= 0)
        StartNext(next.row, next.column);
}

void CEditList::OnEditNext(int row, int column)
{
    // Column -1 asks for the entry column of the following row. On the last of 3 rows, row 2,
    // rowWanted may append one and the recount gives row 3; if none was added, the walk stays on
    // row 2.
    if (column == -1) {
        if (row >= GetItemCount() - 1) {
            emit rowWanted();
            row = GetItemCount() - 1;
        } else {
            ++row;
        }
        SelectItem(row, true);
        column = EntryColumn(g_optTransMoneyFocus.IsOn());
    }
    StartNext(row, column);
}

void CEditList::OnAutoCompletePick(int lowKey)
{
    const int row = m_nAutoRow;
    if (row < 0 || row >= GetItemCount())
        return;
    ItemInfo info;
    const CategoryRead read = ReadCategory(lowKey, info);
    if (!HasCategory(read))
        return;
    // The cells are written directly, not through OnEndLabelEdit, so a pick schedules no next
    // cell.
    SetItemText(row, OutgoingCol::Major, info.highName);
    SetItemText(row, OutgoingCol::MajorKey, QString::number(info.highKey));
    emit minorChoicesWanted(row);
    SetItemText(row, OutgoingCol::Minor, info.lowName);
    SetItemText(row, OutgoingCol::MinorKey, QString::number(lowKey));
    // A category whose account was deleted leaves the account to the user.
    if (read == CategoryRead::Complete && info.lastAccount > 0) {
        // The account text shows the balance less what the grid's rows already pay from it: 50000
        // with 12000 paid shows 38000. This is worked out before the new key is written, so the
        // current row still counts under its previous account.
        const Money remaining = Money::FromInteger(info.accountBalance) - PaidFromAccount(Rows(), info.lastAccount);
        SetItemText(row, OutgoingCol::Account, AccountChoiceText(info.accountName, info.accountKindName, remaining));
        SetItemText(row, OutgoingCol::AccountKey, QString::number(info.lastAccount));
        emit accountChoicesWanted();
    }
    // A negative attribute leaves the cell alone, as does one missing from the choice list.
    if (info.prop >= 0)
        SetComboCell(row, ChoiceListOf(OutgoingCol::Attribute), info.prop);
}

void CEditList::OnClick(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return;
    // Taking the focus ends an open editor, which may start the timer, so this has to come before
    // the stop below.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // The clicked cell, not the one the editor that just ended would have walked to.
    m_timerNext.stop();
    EditCell(index.row(), index.column());
}

void CEditList::keyPressEvent(QKeyEvent* event)
{
    // Delete with a modifier goes to the base class. Without a current row the index is -1, which
    // RemoveRow ignores.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        RemoveRow(currentIndex().row());
        event->accept();
        return;
    }
    CDbListCtrl::keyPressEvent(event);
}

void CEditList::OnLeftPress(const QPoint& position)
{
    OnClick(position);
}
