/*
 * Runs the editor that turns one transaction into a packed template text. The constructor only
 * creates the widgets; lists and values are filled on the first show, so a caller sets the mode,
 * title and key between construction and exec. A tick box beside the category, the amount, each
 * account and the attribute decides whether that part is kept; a part that is not kept is packed
 * as -1. accept checks the input, packs it, stores it unless in schedule mode, and only then
 * closes the dialog with the text in m_strDatas.
 */
#include "book/ui/CDlgAddInput.h"

#include "book/ItemIndex.h"
#include "book/TransferForm.h"
#include "controls/CDbEdit.h"
#include "controls/ComboBoxControl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "manage/CDlgItemModal.h"
#include "platform/MessageBox.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/DataHelpers.h"
#include "store/InputStore.h"
#include "store/PackedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kFocusDelayMs = 50;
// The account and attribute lists: wide enough for an account with its balance.
constexpr int kListChars = 12;

void SelectFirst(QComboBox* combo)
{
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void SelectData(QComboBox* combo, int data)
{
    ComboBoxControl control(combo);
    SelectComboByData(control, data);
}
}

CDlgAddInput::CDlgAddInput(int type, const _tagTransfer& transfer, bool isNew, QWidget* parent)
    : QDialog(parent), m_nType(type), m_rec(transfer), m_bNew(isNew)
{
    setObjectName(QStringLiteral("addInputDialog"));
    setWindowTitle(QStringLiteral("자주쓰는 거래 저장"));

    // Qt's tab chain follows the order in which the widgets are created, so moving these lines
    // also changes how Tab walks the dialog.
    m_editTitle = NewEdit(this, QStringLiteral("titleEdit"));
    auto* group = new QGroupBox(QStringLiteral("저장할 내용"), this);
    m_checkItem = NewCheck(group, QStringLiteral("itemCheck"), QStringLiteral("대/소분류를 저장 합니다:"));
    // Read-only, but it keeps its place in the tab chain.
    m_editItem = NewEdit(group, QStringLiteral("itemEdit"));
    m_editItem->setReadOnly(true);
    auto* picker = NewButton(group, QStringLiteral("itemPickerButton"), QStringLiteral(".."));
    picker->setFixedWidth(28);
    m_editMemo = NewEdit(group, QStringLiteral("memoEdit"));
    m_checkMoney = NewCheck(group, QStringLiteral("amountCheck"), QStringLiteral("금액을 저장합니다."));
    m_editMoney = new CDbEdit(group);
    m_editMoney->setObjectName(QStringLiteral("amountEdit"));
    m_editMoney->setAlignment(Qt::AlignRight);
    m_checkFrom = NewCheck(group, QStringLiteral("payAccountCheck"), QStringLiteral("출금 계좌를 저장합니다."));
    m_comboFrom = NewCombo(group, QStringLiteral("payAccountCombo"), kListChars);
    m_checkTo = NewCheck(group, QStringLiteral("receiveAccountCheck"), QStringLiteral("입금 계좌를 저장합니다."));
    m_comboTo = NewCombo(group, QStringLiteral("receiveAccountCombo"), kListChars);
    m_checkAttribute = NewCheck(group, QStringLiteral("attributeCheck"), QStringLiteral("속성을 저장합니다."));
    m_comboAttribute = NewCombo(group, QStringLiteral("attributeCombo"), kListChars);
    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    auto* cancel = NewButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));

    auto* parts = new QGridLayout(group);
    parts->setColumnStretch(1, 1);
    parts->addWidget(m_checkItem, 0, 0);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(m_editItem, 1);
    itemRow->addWidget(picker);
    parts->addLayout(itemRow, 0, 1);
    parts->addWidget(NewLabel(group, QStringLiteral("memoLabel"), QStringLiteral("메모  ")), 1, 0, Qt::AlignRight);
    parts->addWidget(m_editMemo, 1, 1);
    parts->addWidget(m_checkMoney, 2, 0);
    parts->addWidget(m_editMoney, 2, 1);
    parts->addWidget(m_checkFrom, 3, 0);
    parts->addWidget(m_comboFrom, 3, 1);
    parts->addWidget(m_checkTo, 4, 0);
    parts->addWidget(m_comboTo, 4, 1);
    parts->addWidget(m_checkAttribute, 5, 0);
    parts->addWidget(m_comboAttribute, 5, 1);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(NewLabel(this, QStringLiteral("titleLabel"), QStringLiteral("거래 제목")));
    titleRow->addWidget(m_editTitle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    // The template's 322 × 188 dialog units.
    resize(564, 330);

    connect(picker, &QPushButton::clicked, this, &CDlgAddInput::OnPickCategory);
    connect(ok, &QPushButton::clicked, this, &CDlgAddInput::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The multi-argument arg fills all places in one pass, so a "%1" inside a name or memo is not
// replaced again. The name Lunch with the memo soup and no amount gives "Lunch > soup"; with an
// empty memo the trailing blank is trimmed and "Lunch" remains.
QString CDlgAddInput::SuggestedTitle(const QString& lowName, const QString& memo, double amount)
{
    const QString memoPart = memo.isEmpty() ? QString() : QStringLiteral("> %1").arg(memo);
    const QString title = amount > 0 ? QStringLiteral("%1 %2> %3 원").arg(lowName, memoPart, FormatMoney(amount))
                                     : QStringLiteral("%1 %2").arg(lowName, memoPart);
    return title.trimmed();
}

void CDlgAddInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; filling it again would overwrite what the user has
    // typed.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

// Fills the lists first, because the selections look their entries up there, then the record's
// values, and at the end locks the account side the type does not use.
void CDlgAddInput::OnInitDialog()
{
    ComboBoxControl from(m_comboFrom);
    ComboBoxControl to(m_comboTo);
    ComboBoxControl attributes(m_comboAttribute);
    // The reject is posted, not called, because this runs inside showEvent, before exec has
    // started its event loop.
    if (FillAccountCombos(&from, &to, nullptr, nullptr) < 0) {
        // Without the accounts a save would store the template without them; the read has told why.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    FillAttributeCombo(attributes, m_nType);
    // An expense pays from an account, income goes into one and a transfer needs both, so just the
    // sides in use start on their first account.
    if (m_nType == TransType::Expense || m_nType == TransType::Transfer)
        SelectFirst(m_comboFrom);
    if (m_nType == TransType::Income || m_nType == TransType::Transfer)
        SelectFirst(m_comboTo);
    SelectFirst(m_comboAttribute);

    // A scheduled transaction has to carry an amount; accept takes it in this mode even if the
    // user clears the tick.
    if (m_bSchedule) {
        m_checkItem->setChecked(true);
        m_checkMoney->setChecked(true);
        setWindowTitle(QStringLiteral("예약거래 입력"));
    }

    m_editMemo->setText(m_rec.memo);
    // A new template starts with the category, account and attribute boxes ticked, whatever the
    // record holds.
    if (m_bNew) {
        m_checkItem->setChecked(true);
        if (m_rec.money > 0) {
            m_checkMoney->setChecked(true);
            m_editMoney->SetAmount(m_rec.money);
        }
        m_checkTo->setChecked(true);
        m_checkFrom->setChecked(true);
        SelectData(m_comboTo, m_rec.to);
        SelectData(m_comboFrom, m_rec.from);
        m_checkAttribute->setChecked(true);
        if (m_rec.ttype >= 0)
            SelectData(m_comboAttribute, m_rec.ttype);
        m_editTitle->setText(SuggestedTitle(m_strLowName, m_rec.memo, m_rec.money));
    } else {
        // A stored template ticks just the parts it keeps: an account of -1 leaves its box clear.
        if (m_rec.low >= 0)
            m_checkItem->setChecked(true);
        if (m_rec.money > 0) {
            m_checkMoney->setChecked(true);
            m_editMoney->SetAmount(m_rec.money);
        }
        if (m_rec.to >= 0) {
            m_checkTo->setChecked(true);
            SelectData(m_comboTo, m_rec.to);
        }
        if (m_rec.from >= 0) {
            m_checkFrom->setChecked(true);
            SelectData(m_comboFrom, m_rec.from);
        }
        if (m_rec.ttype >= 0) {
            m_checkAttribute->setChecked(true);
            SelectData(m_comboAttribute, m_rec.ttype);
        }
        m_editTitle->setText(m_strTitle);
        // The delay lets the window finish showing before the amount takes the focus. With this as
        // the context object, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(kFocusDelayMs, this, [this] {
            m_editMoney->setFocus();
            m_editMoney->selectAll();
        });
    }

    // A new template ticks both account boxes, so the side disabled here may still be ticked;
    // accept sets it to -1 regardless.
    if (m_nType == TransType::Expense) {
        m_checkTo->setEnabled(false);
        m_comboTo->setEnabled(false);
    } else if (m_nType == TransType::Income) {
        m_checkFrom->setEnabled(false);
        m_comboFrom->setEnabled(false);
    }
    ShowCategory();
}

void CDlgAddInput::ShowCategory()
{
    ItemInfo info;
    if (!HasCategory(ReadCategory(m_rec.low, info)))
        return;
    m_editItem->setText(RemoveBlanks(info.highName + QStringLiteral(">") + info.lowName));
}

// The choice goes into m_rec.low at once, but accept packs it only while the category box is
// ticked.
void CDlgAddInput::OnPickCategory()
{
    CDlgItemModal picker(CategoryKindOfType(m_nType), this);
    if (picker.exec() != QDialog::Accepted)
        return;
    m_rec.low = picker.m_nLowKey;
    ShowCategory();
}

// A cleared box gives -1. A ticked box over a list with no selection gives back the record's own
// value, say 7, so a key the list cannot show is not lost.
int CDlgAddInput::CheckedData(const QCheckBox* check, const QComboBox* combo, int current)
{
    if (!check->isChecked())
        return -1;
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : current;
}

void CDlgAddInput::accept()
{
    QString title = m_editTitle->text();
    const QString memo = m_editMemo->text();
    if (title.isEmpty() && memo.isEmpty()) {
        ShowMessage(QStringLiteral("제목을 입력해 주세요.."));
        return;
    }
    if (title.isEmpty())
        title = memo;
    // The template keeps an untouched amount to all its decimals, and no amount the book cannot
    // keep as shown.
    if (!m_editMoney->HoldsKeptAmount()) {
        ShowMessage(AmountRuleText());
        m_editMoney->setFocus();
        return;
    }
    const double amount = m_editMoney->Amount();
    if (m_bSchedule && amount <= 0) {
        ShowMessage(QStringLiteral("금액은 반드시 입력하여야 합니다."));
        return;
    }

    // The parts are collected in a copy, so a refused or failed save leaves m_rec as it was for
    // the next try.
    _tagTransfer parts = m_rec;
    parts.memo = memo;
    parts.low = m_checkItem->isChecked() ? m_rec.low : -1;
    // With a cleared box a typed 5000 is packed as -1.0, but in schedule mode it stays 5000.
    parts.money = m_bSchedule || m_checkMoney->isChecked() ? amount : -1.0;
    parts.to = CheckedData(m_checkTo, m_comboTo, m_rec.to);
    parts.from = CheckedData(m_checkFrom, m_comboFrom, m_rec.from);
    parts.ttype = CheckedData(m_checkAttribute, m_comboAttribute, m_rec.ttype);
    if (m_nType == TransType::Income)
        parts.from = -1;
    if (m_nType == TransType::Expense)
        parts.to = -1;
    // Two accounts that are both not kept are equal at -1 and must pass; the test for from >= 0
    // limits the refusal to a real pair such as 3 and 3.
    if (m_nType == TransType::Transfer && parts.from >= 0 && parts.from == parts.to) {
        ShowMessage(QStringLiteral("이체는 같은 계좌끼리는 불가능합니다."));
        return;
    }

    const QString packed = PackTransText(title, parts);
    if (!CheckPackedTextLength(packed))
        return;
    if (!m_bSchedule) {
        // The insert reports the new key through m_nKey, while the update relies on the key the
        // caller set. A failure returns with the dialog still open and the input in place.
        const bool stored = m_bNew ? InsertInput(m_nType, packed, &m_nKey) : UpdateInput(m_nKey, packed);
        if (!stored) {
            ShowMessage(BookFailureText(m_bNew ? QStringLiteral("입력 오류") : QStringLiteral("수정 오류")), Mb::Ok | Mb::IconError);
            return;
        }
    }
    m_rec.from = parts.from;
    m_rec.to = parts.to;
    m_rec.ttype = parts.ttype;
    m_strDatas = packed;
    QDialog::accept();
}
