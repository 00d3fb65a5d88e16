/*
 * Shows one kind's categories in two lists, where the selected major decides which minors are
 * listed, and runs the editing commands on them. Each row carries its category's store key as item
 * data, and the commands work by that key, not by the name. Adding, renaming and deleting go to
 * the store first and touch the list only on success; reordering changes the list first and undoes
 * it on refusal. The constructor leaves the lists empty, so Reload() or OnInitDialog() must
 * follow. The picker flag changes the starting major, a double-click on a minor and Esc.
 */
#include "manage/CDlgItemEmb.h"

#include "controls/CDlgInput.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "manage/CDlgInput2.h"
#include "manage/ItemMenus.h"
#include "platform/CIniSection.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CategoryStore.h"
#include "store/UserDB.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString NothingSelectedText()
{
    return QStringLiteral("항목이 선택되지 않았습니다.");
}

QString LastItemKey(int kind)
{
    return QStringLiteral("lastitem%1").arg(kind);
}

// A write the book refused: its cause when the file or the disk is why, else the usual text. The
// lists stay as the book holds them.
bool TellRefusal(const QString& usual)
{
    // The result is false in every case, so a command can report the refusal and return in one
    // statement.
    ShowMessage(BookFailureText(usual));
    return false;
}
}

// Members are initialised in the order the header declares them, so the two list widgets exist
// before the controls that wrap them. Declaring m_high or m_low ahead of its list would hand the
// control an unset pointer.
CDlgItemEmb::CDlgItemEmb(int kind, bool picker, QWidget* parent)
    : QDialog(parent), m_nKind(kind), m_bPicker(picker), m_listHigh(NewList(this, QStringLiteral("majorList"))),
      m_listLow(NewList(this, QStringLiteral("minorList"))), m_high(m_listHigh), m_low(m_listLow)
{
    setObjectName(QStringLiteral("itemPage"));
    // Always a part of another window.
    setWindowFlags(Qt::Widget);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("itemFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(16, 12, 16, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(NewLabel(frame, QStringLiteral("majorLabel"), QStringLiteral("대분류 :")), 0, 0);
    grid->addWidget(NewLabel(frame, QStringLiteral("minorLabel"), QStringLiteral("소분류 :")), 0, 3);
    SetControlId(m_listHigh, 1000);
    SetControlId(m_listLow, 1001);
    // The lists were created as children of the page, before there was a frame; they move under
    // the frame that holds their grid.
    m_listHigh->setParent(frame);
    m_listLow->setParent(frame);
    grid->addWidget(m_listHigh, 1, 0);
    grid->addWidget(m_listLow, 1, 3);

    auto* highSide = new QVBoxLayout;
    highSide->addWidget(AddButton(QStringLiteral("↑"), "majorUpButton", 1009, &CDlgItemEmb::OnBnClickedUpHigh));
    highSide->addWidget(AddButton(QStringLiteral("↓"), "majorDownButton", 1010, &CDlgItemEmb::OnBnClickedDownHigh));
    highSide->addStretch(1);
    grid->addLayout(highSide, 1, 1);

    auto* lowSide = new QVBoxLayout;
    lowSide->addWidget(AddButton(QStringLiteral("↑"), "minorUpButton", 1011, &CDlgItemEmb::OnBnClickedUpLow));
    lowSide->addWidget(AddButton(QStringLiteral("↓"), "minorDownButton", 1012, &CDlgItemEmb::OnBnClickedDownLow));
    lowSide->addSpacing(12);
    lowSide->addWidget(AddButton(QStringLiteral("대분류 변경"), "moveMinorButton", 1026, &CDlgItemEmb::OnBnClickedMoveLow));
    lowSide->addStretch(1);
    grid->addLayout(lowSide, 1, 4);

    auto* highButtons = new QHBoxLayout;
    highButtons->setSpacing(6);
    highButtons->addWidget(AddButton(QStringLiteral("추가"), "addMajorButton", 1002, &CDlgItemEmb::OnBnClickedAddHigh));
    highButtons->addWidget(AddButton(QStringLiteral("수정"), "modifyMajorButton", 1003, &CDlgItemEmb::OnBnClickedModifyHigh));
    highButtons->addWidget(AddButton(QStringLiteral("삭제"), "deleteMajorButton", 1004, &CDlgItemEmb::OnBnClickedDeleteHigh));
    grid->addLayout(highButtons, 2, 0);

    auto* lowButtons = new QHBoxLayout;
    lowButtons->setSpacing(6);
    lowButtons->addWidget(AddButton(QStringLiteral("추가"), "addMinorButton", 1005, &CDlgItemEmb::OnBnClickedAddLow));
    lowButtons->addWidget(AddButton(QStringLiteral("수정"), "modifyMinorButton", 1006, &CDlgItemEmb::OnBnClickedModifyLow));
    lowButtons->addWidget(AddButton(QStringLiteral("삭제"), "deleteMinorButton", 1007, &CDlgItemEmb::OnBnClickedDeleteLow));
    grid->addLayout(lowButtons, 2, 3);

    // A gap between the two halves; the lists take what is left.
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);

    // The handler empties the minor list before it fills it, so running it through this signal and
    // again by a direct call after a selection made in code gives the same rows, not doubled ones.
    connect(m_listHigh, &QListWidget::itemSelectionChanged, this, &CDlgItemEmb::OnLbnSelchangeHigh);
    connect(m_listHigh, &QListWidget::itemDoubleClicked, this, &CDlgItemEmb::OnLbnDblclkHigh);
    connect(m_listLow, &QListWidget::itemDoubleClicked, this, &CDlgItemEmb::OnLbnDblclkLow);

    // The page's frame in dialog units, 340 × 261.
    resize(595, 457);
}

QPushButton* CDlgItemEmb::AddButton(const QString& text, const char* name, int controlId, void (CDlgItemEmb::*handler)())
{
    QPushButton* button = NewDialogButton(this, QString::fromUtf8(name), text);
    SetControlId(button, controlId);
    // The one-character captions are the arrows. They get a nearly square button: a height hint of
    // 26 gives a width of 34.
    if (text.size() == 1)
        button->setFixedWidth(button->sizeHint().height() + 8);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

QString CDlgItemEmb::GetKindName(int kind)
{
    switch (kind) {
    case ItemKind::Expense: return QStringLiteral("지출");
    case ItemKind::Income: return QStringLiteral("수입");
    case ItemKind::Transfer: return QStringLiteral("이체");
    default: return QString();
    }
}

int CDlgItemEmb::RememberedMajor(int kind)
{
    return GetIniInt(g_sUser, LastItemKey(kind), -1);
}

void CDlgItemEmb::RememberMajor(int kind, int highKey)
{
    WriteIniInt(g_sUser, LastItemKey(kind), highKey);
}

void CDlgItemEmb::Reload()
{
    if (FillItemList(m_nKind, &m_high, -1) && m_high.GetCount() > 0)
        m_high.SetCurSel(0);
    // Called even when the read failed or found no majors, so that the minors of an earlier
    // selection do not stay on screen.
    OnLbnSelchangeHigh();
}

void CDlgItemEmb::OnInitDialog()
{
    Reload();
    if (!m_bPicker)
        return;
    // Reload() has already selected the first major. That choice stands when nothing is
    // remembered, and also when the remembered key is no longer in the list and the loop below
    // ends without a match.
    const int last = RememberedMajor(m_nKind);
    if (last < 0)
        return;
    for (int i = 0; i < m_high.GetCount(); ++i) {
        // The match is by key, so a major that was renamed or moved since is still found.
        if (m_high.GetItemData(i) == last) {
            m_high.SetCurSel(i);
            OnLbnSelchangeHigh();
            return;
        }
    }
}

void CDlgItemEmb::OnLbnSelchangeHigh()
{
    m_low.ResetContent();
    const int high = m_high.GetCurSel();
    if (high >= 0)
        FillItemList(m_nKind, &m_low, static_cast<int>(m_high.GetItemData(high)));
}

bool CDlgItemEmb::GetSelection(QString& highName, int& highKey, QString& lowName, int& lowKey)
{
    const int high = m_high.GetCurSel();
    if (high < 0) {
        ShowMessage(GetKindName() + QStringLiteral(" 대분류가 선택되지 않았습니다."));
        return false;
    }
    const int low = m_low.GetCurSel();
    if (low < 0) {
        ShowMessage(GetKindName() + QStringLiteral(" 소분류가 선택되지 않았습니다."));
        return false;
    }
    // The results are written only after both checks have passed. On false the caller's variables
    // keep their values.
    highName = m_high.GetText(high);
    highKey = static_cast<int>(m_high.GetItemData(high));
    lowName = m_low.GetText(low);
    lowKey = static_cast<int>(m_low.GetItemData(low));
    return true;
}

void CDlgItemEmb::OnBnClickedAddHigh()
{
    CDlgInput input(GetKindName() + QStringLiteral(" 대분류 이름을 입력하세요."), QString(), this);
    if (input.exec() != QDialog::Accepted)
        return;
    int key = -1;
    // The row count is passed as the new major's place, so with three majors it is 3, behind the
    // rows 0 to 2. A major has no parent, attribute or keywords, hence -1, -1 and the empty string
    // where a minor passes real values.
    if (!InsertItem(m_nKind, input.m_strText, &key, m_high.GetCount(), -1, -1, QString())) {
        TellRefusal(QStringLiteral("항목 추가에 실패하였습니다."));
        return;
    }
    const int index = m_high.AddString(input.m_strText);
    m_high.SetItemData(index, key);
    m_high.SetCurSel(index);
    // The new major is selected now, and the minor list must follow it. Otherwise it would still
    // show the previous major's minors while new ones were added under this one.
    OnLbnSelchangeHigh();
    SetItemOrder(m_high);
}

void CDlgItemEmb::OnBnClickedAddLow()
{
    // The parent is checked before the input dialog opens, so nobody types a name that has nowhere
    // to go.
    const int high = m_high.GetCurSel();
    if (high < 0) {
        ShowMessage(GetKindName() + QStringLiteral(" 대분류를 먼저 선택하세요.."));
        return;
    }
    // The attribute -1 matches no entry, so the dialog starts on the first attribute of the kind.
    CDlgInput2 input(m_nKind, QString(), -1, QString(), this);
    if (input.exec() != QDialog::Accepted)
        return;
    int key = -1;
    if (!InsertItem(m_nKind, input.m_strName, &key, m_low.GetCount(), static_cast<int>(m_high.GetItemData(high)), input.m_nProp,
                    input.m_strMemo)) {
        TellRefusal(QStringLiteral("항목 추가에 실패하였습니다."));
        return;
    }
    const int index = m_low.AddString(input.m_strName);
    m_low.SetItemData(index, key);
    m_low.SetCurSel(index);
}

bool CDlgItemEmb::ModifyItem(ListBoxControl& list)
{
    const int row = list.GetCurSel();
    if (row < 0) {
        ShowMessage(NothingSelectedText());
        return false;
    }
    const int key = static_cast<int>(list.GetItemData(row));
    QString name;
    // The list's address decides between the two dialogs. The control must therefore be passed by
    // reference; a copy of m_high would be handled as a minor list.
    if (IsMajorList(list)) {
        CDlgInput input(QStringLiteral("수정.."), list.GetText(row), this);
        if (input.exec() != QDialog::Accepted)
            return false;
        name = input.m_strText;
        // Majors are stored with attribute -1 and no keywords, the same values they are inserted
        // with.
        if (!UpdateItem(name, key, -1, QString()))
            return TellRefusal(QStringLiteral("항목 수정에 실패하였습니다."));
    } else {
        // The attribute and keywords count even when the last account can no longer be picked;
        // a row that is gone or cannot be read stops the rename, a read that failed with its cause.
        ItemInfo info;
        bool read = false;
        // A failed call has three outcomes. With read false the cause is shown and the rename
        // stops; with read true and a negative highKey the row is gone and it stops silently; with
        // read true and a highKey of, say, 5 the rename goes on with the attribute and keywords
        // that were read.
        if (!GetItemInfo(key, info, &read) && (!read || info.highKey < 0)) {
            if (!read)
                ShowMessage(ItemReadFailureText(), Mb::Ok | Mb::IconWarning);
            return false;
        }
        CDlgInput2 input(m_nKind, list.GetText(row), info.prop, info.memo, this);
        if (input.exec() != QDialog::Accepted)
            return false;
        name = input.m_strName;
        if (!UpdateItem(name, key, input.m_nProp, input.m_strMemo))
            return TellRefusal(QStringLiteral("항목 수정에 실패하였습니다."));
    }
    list.SetText(row, name);
    list.SetCurSel(row);
    return true;
}

bool CDlgItemEmb::DeleteItem(ListBoxControl& list, bool major, bool refreshMinors)
{
    const int row = list.GetCurSel();
    if (row < 0) {
        ShowMessage(NothingSelectedText());
        return false;
    }
    if (!ConfirmDelete(list.GetText(row)))
        return false;
    // The leading :: reaches the store's function. Without it the name would resolve to this
    // method.
    if (!::DeleteItem(static_cast<int>(list.GetItemData(row)), major))
        return TellRefusal(QStringLiteral("항목 삭제에 실패하였습니다."));
    list.DeleteString(row);
    // The row that moves up into the gap is selected, or the new last row when the last was
    // deleted. Of four rows, deleting row 1 selects row 1 again and deleting row 3 selects row 2;
    // deleting the only row gives -1, no selection.
    list.SetCurSel(row < list.GetCount() ? row : list.GetCount() - 1);
    // This has to come after the new selection, because the minors are read for the major selected
    // at that moment. With no major left it just empties the list.
    if (refreshMinors)
        OnLbnSelchangeHigh();
    if (major)
        SetItemOrder(list);
    return true;
}

bool CDlgItemEmb::MoveItem(bool up, ListBoxControl& list)
{
    const int row = list.GetCurSel();
    if (row < 0) {
        ShowMessage(NothingSelectedText());
        return false;
    }
    const int other = up ? row - 1 : row + 1;
    // The first row cannot go up nor the last one down; both end here without a message or a
    // write.
    if (other < 0 || other >= list.GetCount())
        return false;
    // Text and key change places together. If only the texts were swapped, a later rename or
    // delete would reach the other category.
    const auto swap = [&list](int a, int b) {
        const QString text = list.GetText(a);
        const qint64 key = list.GetItemData(a);
        list.SetText(a, list.GetText(b));
        list.SetItemData(a, list.GetItemData(b));
        list.SetText(b, text);
        list.SetItemData(b, key);
    };
    swap(row, other);
    // The selection follows the moved entry, so repeated clicks carry the same one further.
    list.SetCurSel(other);
    // The store kept none of the new order: the list shows the stored one again.
    if (!SetItemOrder(list)) {
        // Swapping the same pair a second time undoes the first swap: A, B became B, A and is A, B
        // again.
        swap(row, other);
        list.SetCurSel(row);
        return false;
    }
    return true;
}

void CDlgItemEmb::OnBnClickedMoveLow()
{
    if (m_high.GetCount() < 2) {
        ShowMessage(QStringLiteral("대분류가 두개이상이어야 다른 대분류로 이동이 될걸요.."));
        return;
    }
    const int high = m_high.GetCurSel();
    if (high < 0) {
        ShowMessage(GetKindName() + QStringLiteral(" 대분류가 선택되지 않았습니다."));
        return;
    }
    const int low = m_low.GetCurSel();
    if (low < 0) {
        ShowMessage(GetKindName() + QStringLiteral(" 소분류가 선택되지 않았습니다."));
        return;
    }
    // The list holds the minors of the old major, so a moved minor loses its row here. It appears
    // under its new major when that one is selected and its minors are read. On false the row
    // stays.
    if (MoveItemToMajor(static_cast<int>(m_low.GetItemData(low)), static_cast<int>(m_high.GetItemData(high)), m_nKind, this))
        m_low.DeleteString(low);
}

void CDlgItemEmb::OnLbnDblclkLow()
{
    // Only the minor list behaves differently in the picker; a double-click on a major opens the
    // rename in both modes.
    if (m_bPicker)
        emit pickerTakeOk();
    else
        ModifyItem(m_low);
}

void CDlgItemEmb::reject()
{
    // Only the picker closes on Esc; the panel stays.
    if (!m_bPicker)
        return;
    // The picker creates the page as its direct child, which is why the parent is the dialog to
    // cancel. The call is queued so that the key press is finished before that dialog closes.
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

void CDlgItemEmb::keyPressEvent(QKeyEvent* event)
{
    // A focused button takes Enter itself; elsewhere on the page Enter presses nothing, not even a
    // default button the surrounding window chose.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // The base class turns Esc into a call of reject(), so the override above decides what it
    // does.
    QDialog::keyPressEvent(event);
}
