/*
 * Edits the kinds an account can have: each has a name, a type and a place in the order. A change
 * goes to the store first, and after success into the list and m_mapType, which gives the type for
 * each row's key. Changed() then tells the accounts page and the rest of the program. When a write
 * to an existing kind or to the order fails, ReportFailure reloads the list, so that it shows what
 * the book holds and not what was attempted.
 */
#include "manage/CDlgAccountKind.h"

#include "controls/CDbListCtrl.h"
#include "controls/CDlgHelp.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "manage/rules/AccountRules.h"
#include "platform/MessageBox.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/DataHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kHelpTopic = 2;
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 150;
// The place the page takes, also inside the modal editor.
constexpr int kPageWidth = 500;
constexpr int kPageHeight = 480;
// as many characters as the book keeps of a kind name
constexpr int kMaxName = 50;

QString EmptyNameText()
{
    return QStringLiteral("이름이 비었습니다..");
}
}

CDlgAccountKind::CDlgAccountKind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("accountKindPage"));
    // A page of the main view or of the modal editor, never a window of its own.
    setWindowFlags(Qt::Widget);

    // The controls keep the template's place at the top left; in a lower panel the list gets
    // shorter, so that the fields and buttons below it stay in sight.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("accountKindBody"));
    body->setFixedWidth(kPageWidth);
    body->setMaximumHeight(kPageHeight);
    body->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(body, 0, Qt::AlignLeft);
    outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));

    m_list = new CDbListCtrl(body);
    m_list->setObjectName(QStringLiteral("kindList"));
    SetControlId(m_list, 1027);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_editName = NewEdit(body, QStringLiteral("kindNameEdit"), kMaxName);
    SetControlId(m_editName, 1026);
    m_comboType = NewCombo(body, QStringLiteral("typeCombo"));
    SetControlId(m_comboType, 1006);

    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(m_list, 0, 0, 1, 2);
    auto* moves = new QVBoxLayout;
    moves->addWidget(AddButton(body, "upButton", QStringLiteral("↑"), 1032, &CDlgAccountKind::OnBnClickedUp));
    moves->addWidget(AddButton(body, "downButton", QStringLiteral("↓"), 1033, &CDlgAccountKind::OnBnClickedDown));
    moves->addStretch(1);
    grid->addLayout(moves, 0, 2);
    grid->addWidget(NewLabel(body, QStringLiteral("kindNameLabel"), QStringLiteral("자산의 종류 :")), 1, 0);
    grid->addWidget(m_editName, 1, 1);
    grid->addWidget(NewLabel(body, QStringLiteral("typeLabel"), QStringLiteral("자산의 코드 :")), 2, 0);
    grid->addWidget(m_comboType, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(body, "helpButton", QStringLiteral("? (도움말)"), 1067, &CDlgAccountKind::OnBnClickedHelp));
    buttons->addStretch(1);
    buttons->addWidget(AddButton(body, "addButton", QStringLiteral("추가(&A)"), 1029, &CDlgAccountKind::OnBnClickedAdd));
    buttons->addWidget(AddButton(body, "modifyButton", QStringLiteral("수정(&M)"), 1030, &CDlgAccountKind::OnBnClickedModify));
    buttons->addWidget(AddButton(body, "deleteButton", QStringLiteral("삭제"), 1031, &CDlgAccountKind::OnBnClickedDelete));
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);

    m_list->SetGridLines(true);
    m_list->SetRowHeight(kRowHeight);
    m_list->InsertColumn(0, QStringLiteral("자산종류"), IListControl::AlignLeft, kColumnWidth);
    m_list->InsertColumn(1, QStringLiteral("자산코드"), IListControl::AlignLeft, kColumnWidth);
    // Entries are added in type order, so an entry's index is its type number. The handlers rely
    // on this when they store currentIndex() as the type and set the index from m_mapType.
    for (int type = 0; type < TYPE_COUNT; ++type)
        m_comboType->addItem(GetAccTypeName(type));
    m_comboType->setCurrentIndex(0);

    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CDlgAccountKind::OnLvnItemchangedList);
    // Only the user's own choice proposes a name; filling and selecting rows never does.
    connect(m_comboType, &QComboBox::activated, this, &CDlgAccountKind::OnCbnSelchangeType);

    // OnLvnItemchangedList does nothing until this is set, so it comes after the controls that
    // handler writes to have been created.
    m_bInit = true;
    m_headerLock.SubclassWindow(m_list->header());
    resize(kPageWidth, kPageHeight);
    Reload();
}

QPushButton* CDlgAccountKind::AddButton(QWidget* parent, const char* name, const QString& caption, int controlId,
                                        void (CDlgAccountKind::*handler)())
{
    QPushButton* button = NewDialogButton(parent, QString::fromLatin1(name), caption);
    SetControlId(button, controlId);
    // Only the two arrow buttons have a caption of one character; they get a fixed narrow width.
    if (caption.size() == 1)
        button->setFixedWidth(40);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

// Does not call QDialog::reject for the page itself, which would hide it. The queued call lets the
// current key handling finish before the surrounding dialog closes; with a parent that is no
// dialog, nothing happens.
void CDlgAccountKind::reject()
{
    // Inside the modal editor Esc closes the editor; the panel stays.
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

// Empties the list before refilling it together with m_mapType. The selection is lost and the
// fields return to an empty name and the first type, so a caller that wants a row selected must do
// that afterwards.
void CDlgAccountKind::Reload()
{
    m_list->DeleteAllItems();
    FillAccTypeList(*m_list, m_mapType);
    m_editName->clear();
    m_comboType->setCurrentIndex(0);
}

void CDlgAccountKind::OnLvnItemchangedList()
{
    const int row = m_list->GetSelectedItem();
    if (!m_bInit || row < 0)
        return;
    // The type comes from the map, because the list shows only its name. A key the map does not
    // know leaves both fields as they were.
    const auto found = m_mapType.constFind(static_cast<int>(m_list->GetItemData(row)));
    if (found == m_mapType.constEnd())
        return;
    m_editName->setText(m_list->GetItemText(row, 0));
    m_comboType->setCurrentIndex(found.value());
}

void CDlgAccountKind::OnCbnSelchangeType(int index)
{
    m_editName->setText(ProposedKindName(index, m_editName->text()));
}

void CDlgAccountKind::OnBnClickedAdd()
{
    const QString name = m_editName->text();
    if (name.isEmpty()) {
        ShowMessage(EmptyNameText());
        return;
    }
    const int type = m_comboType->currentIndex();
    int key = -1;
    // The fields keep what was typed, to be added again.
    if (!InsertAccType(name, type, m_list->GetItemCount(), &key)) {
        ShowMessage(BookFailureText(QStringLiteral("자산 종류를 추가하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    const int row = m_list->InsertItem(m_list->GetItemCount(), name);
    m_list->SetItemText(row, 1, GetAccTypeName(type));
    m_list->SetItemData(row, key);
    // Item data and map entry both have to exist before the row is selected, since the selection
    // handler looks up the type through them.
    m_mapType.insert(key, type);
    m_list->SelectItem(row, true);
    // The kind is stored at the end either way; only the others' numbering may be left behind.
    if (!SetAccTypeOrder(*m_list))
        ReportFailure(QStringLiteral("자산 종류의 순서를 저장하지 못했습니다."), key);
    // Runs even when saving the order failed, because the new kind itself is in the book by now.
    Changed();
}

void CDlgAccountKind::OnBnClickedModify()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0)
        return;
    const QString name = m_editName->text();
    if (name.isEmpty()) {
        ShowMessage(EmptyNameText());
        return;
    }
    const int key = static_cast<int>(m_list->GetItemData(row));
    const int type = m_comboType->currentIndex();
    // The list and the map are changed only after the store accepted the new values. On failure
    // the page reloads and selects this kind again by its key, which puts the stored name and type
    // back into the fields.
    if (!UpdateAccType(key, name, type)) {
        ReportFailure(QStringLiteral("자산 종류를 수정하지 못했습니다."), key);
        return;
    }
    m_mapType.insert(key, type);
    m_list->SetItemText(row, 0, name);
    m_list->SetItemText(row, 1, GetAccTypeName(type));
    Changed();
}

void CDlgAccountKind::OnBnClickedDelete()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0 || !ConfirmDelete(m_list->GetItemText(row, 0)))
        return;
    // The key is taken now because the row that carries it is gone after DeleteItem.
    const int key = static_cast<int>(m_list->GetItemData(row));
    if (!DeleteAccType(key)) {
        ReportFailure(QStringLiteral("자산 종류를 삭제하지 못했습니다."), key);
        return;
    }
    m_mapType.remove(key);
    m_list->DeleteItem(row);
    // The neighbour is picked with the count after the deletion, and selecting it fills the fields
    // with that kind.
    m_list->SelectItem(RowAfterDelete(row, m_list->GetItemCount()), true);
    Changed();
}

void CDlgAccountKind::OnBnClickedUp()
{
    Move(true);
}

void CDlgAccountKind::OnBnClickedDown()
{
    Move(false);
}

// Moves the row in the list first and then stores the order of the whole list. If that fails, the
// reload in ReportFailure brings back the stored order. The key for the reselection is read from
// the selected row, so the moved row has to stay selected.
void CDlgAccountKind::Move(bool up)
{
    if (!MoveListRow(*m_list, up))
        return;
    if (SetAccTypeOrder(*m_list))
        Changed();
    else
        ReportFailure(QStringLiteral("자산 종류의 순서를 저장하지 못했습니다."), m_list->GetItemData(m_list->GetSelectedItem()));
}

void CDlgAccountKind::OnBnClickedHelp()
{
    CDlgHelp::ShowHelp(kHelpTopic);
}

// Tells the cause, rebuilds the list from the store and selects the row with the given key again.
// The key is used because row numbers may differ after the reload. If the kind is no longer there,
// no row is selected and the fields stay as Reload left them.
void CDlgAccountKind::ReportFailure(const QString& usual, qint64 key)
{
    ShowMessage(BookFailureText(usual), Mb::Ok | Mb::IconWarning);
    Reload();
    const int row = FindRowByData(*m_list, key);
    if (row >= 0)
        m_list->SelectItem(row, true);
}

// Called only after something was stored. The signal lets an open accounts page refill its kind
// combo and maps at once.
void CDlgAccountKind::Changed()
{
    emit kindsChanged();
    // The status bar's account entries carry the kind names.
    NotifyDataChanged();
}
