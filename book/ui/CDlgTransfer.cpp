/*
 * Enters a new transaction or changes a stored one, with a side list of frequent entries that can
 * fill the form. The constructor only builds and connects the controls; the first show runs
 * OnInitDialog, so an opener can set the date and category members in between. A category from the
 * picker, the quick menu, the memo popup or a stored record ends in ShowCategory, which keeps its
 * keys next to the names shown. Save reads the form with GetFormData, stores it and leaves the
 * result in members that the opener and EnterSeries read after exec. Focus moves go through two
 * short timers, and function keys are caught for every child control.
 */
#include "book/ui/CDlgTransfer.h"

#include "book/ui/CDlgAddInput.h"
#include "book/ui/CEdit_Auto.h"
#include "book/ui/CNacWnd.h"
#include "book/ItemIndex.h"
#include "book/TransferForm.h"
#include "controls/CDbEdit.h"
#include "controls/CDlgHelp.h"
#include "controls/ComboBoxControl.h"
#include "controls/DayEdits.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "manage/CDlgItemModal.h"
#include "manage/ItemMenus.h"
#include "manage/ListBoxControl.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/DataHelpers.h"
#include "store/InputStore.h"
#include "store/PackedText.h"
#include "store/TransferStore.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

// The client corner of the last dialog that saved, shared by all instances. The value (-1, -1)
// means that none has saved yet, and OnInitDialog then leaves the placing to the system.
QPoint CDlgTransfer::s_ptTransferPos(-1, -1);
// False only while TakeCategory selects an account for a memo popup pick, so that this selection
// does not pull the focus away. It is shared by all instances and must be set back straight after.
bool CDlgTransfer::s_bFocusOnAccountChange = true;

namespace {
constexpr int kHelpTopic = 3;
constexpr int kFocusDelayMs = 50;
// The Enter that took a category in the popup must not also save.
constexpr quint32 kPickGuardMs = 200;
// F1 to F10 reach the first ten frequent entries. The range cannot grow further, because
// OnKeyRelease gives F11 and F12 other tasks.
constexpr int kInputKeys = 10;
constexpr int kRateLength = 10;
// The account, attribute and instalment lists: wide enough for an account with its balance.
constexpr int kListChars = 12;

// A disabled combo counts as no choice even when it shows an entry. An income therefore stores -1
// as its paying account and an expense -1 as its receiving one.
int SelectedData(const QComboBox* combo)
{
    if (!combo->isEnabled() || combo->currentIndex() < 0)
        return -1;
    return combo->currentData().toInt();
}
}

// A transKey above 0 opens that stored transaction for changing, while -1 enters a new one.
// Nothing is read from the book until the dialog is first shown.
CDlgTransfer::CDlgTransfer(int type, int transKey, QWidget* parent) : QDialog(parent), m_nTransKey(transKey), m_nType(type)
{
    setObjectName(QStringLiteral("transferDialog"));
    setWindowTitle(QStringLiteral("지출,이동"));
    BuildControls();
}

CDlgTransfer::~CDlgTransfer() = default;

// Opens one fresh dialog after another until the user cancels, saves without asking for another,
// or holds Ctrl while saving. Each round starts from the date and category of the one before:
// after an entry on the 5th, the next dialog opens on the 5th with the same category.
void CDlgTransfer::EnterSeries(int type, int year, int month, int day, QWidget* parent,
                               const std::function<void(const CDlgTransfer&)>& onSaved)
{
    int presetItem = -1;
    for (;;) {
        CDlgTransfer dialog(type, -1, parent);
        dialog.m_nYear = year;
        dialog.m_nMonth = month;
        dialog.m_nDay = day;
        dialog.m_nPresetItem = presetItem;
        // A cancelled round reports nothing, but the transactions saved in earlier rounds stay.
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Reported before the test for another round, so the last transaction of the series
        // reaches the opener too.
        onSaved(dialog);
        if (!dialog.m_bReenter || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier))
            return;
        year = dialog.m_nYear;
        month = dialog.m_nMonth;
        day = dialog.m_nDay;
        presetItem = dialog.m_nPresetItem;
    }
}

void CDlgTransfer::BuildControls()
{
    // The date cannot be typed. It changes through the calendar, the arrow buttons, F11 or a
    // filled-in record, and GetFormData relies on finding three numbers here.
    m_editYear = NewReadOnlyEdit(this, QStringLiteral("yearEdit"), 48);
    m_editMonth = NewReadOnlyEdit(this, QStringLiteral("monthEdit"), 30);
    m_editDay = NewReadOnlyEdit(this, QStringLiteral("dayEdit"), 30);
    auto* calButton = NewButton(this, QStringLiteral("calButton"), QStringLiteral(".."));
    auto* nextDay = NewButton(this, QStringLiteral("nextDayButton"), QStringLiteral(">"));
    auto* prevDay = NewButton(this, QStringLiteral("prevDayButton"), QStringLiteral("<"));
    for (QPushButton* small : {calButton, nextDay, prevDay})
        small->setFixedWidth(28);

    // The two names are for display only. What gets stored is the key that ShowCategory keeps
    // beside them, so typing here would separate the two.
    m_editHigh = NewReadOnlyEdit(this, QStringLiteral("highNameEdit"));
    m_editLow = NewReadOnlyEdit(this, QStringLiteral("lowNameEdit"));
    auto* picker = NewButton(this, QStringLiteral("itemPickerButton"), QStringLiteral(".."));
    picker->setFixedWidth(28);
    m_btnQuick = NewButton(this, QStringLiteral("quickItemButton"), QStringLiteral("빠른"));

    m_editMemo = new CEdit_Auto(this);
    m_editMemo->setObjectName(QStringLiteral("memoEdit"));
    m_editMoney = new CDbEdit(this);
    m_editMoney->setObjectName(QStringLiteral("amountEdit"));
    m_editMoney->setAlignment(Qt::AlignRight);

    m_labelFrom = NewLabel(this, QStringLiteral("payAccountLabel"), QStringLiteral("어디서"));
    m_labelTo = NewLabel(this, QStringLiteral("receiveAccountLabel"), QStringLiteral("어디로"));
    m_comboFrom = NewCombo(this, QStringLiteral("payAccountCombo"), kListChars);
    m_comboTo = NewCombo(this, QStringLiteral("receiveAccountCombo"), kListChars);
    auto* switchButton = NewButton(this, QStringLiteral("switchButton"), QStringLiteral("창 전환"));
    m_comboAttribute = NewCombo(this, QStringLiteral("attributeCombo"), kListChars);

    m_labelHalbu = NewLabel(this, QStringLiteral("instalmentLabel"), QStringLiteral("카드할부"));
    m_comboHalbu = NewCombo(this, QStringLiteral("instalmentCombo"), kListChars);
    m_labelRate = NewLabel(this, QStringLiteral("rateLabel"), QStringLiteral("할부수수료"));
    m_editRate = NewEdit(this, QStringLiteral("rateEdit"), kRateLength);
    m_editRate->setFixedWidth(48);
    m_labelPercent = NewLabel(this, QStringLiteral("percentLabel"), QStringLiteral("%"));
    m_labelFee = NewLabel(this, QStringLiteral("feeLabel"), QStringLiteral("이체 수수료"));
    m_editFee = new CDbEdit(this);
    m_editFee->setObjectName(QStringLiteral("feeEdit"));
    m_editFee->setAlignment(Qt::AlignRight);

    auto* inputLabel = NewLabel(this, QStringLiteral("inputListLabel"), QStringLiteral("자주 쓰는 거래 내역 (F1, F2등으로 선택가능) :"));
    m_listInputs = NewList(this, QStringLiteral("inputList"));
    auto* upButton = NewButton(this, QStringLiteral("inputUpButton"), QStringLiteral("↑"));
    auto* downButton = NewButton(this, QStringLiteral("inputDownButton"), QStringLiteral("↓"));
    auto* saveInput = NewButton(this, QStringLiteral("saveInputButton"), QStringLiteral("자주쓰는 거래 저장"));
    auto* editInput = NewButton(this, QStringLiteral("editInputButton"), QStringLiteral("수정"));
    auto* deleteInput = NewButton(this, QStringLiteral("deleteInputButton"), QStringLiteral("삭제"));
    for (QPushButton* small : {upButton, downButton})
        small->setFixedWidth(28);

    auto* help = NewButton(this, QStringLiteral("helpButton"), QStringLiteral("? (도움말)"));
    // As the default button it also answers Enter, so a plain Enter saves and continues the
    // series, while keyPressEvent handles Ctrl+Enter.
    auto* saveAndNew = NewDefaultButton(this, QStringLiteral("saveAndNewButton"), QStringLiteral("저장후 다시 입력"));
    auto* save = NewButton(this, QStringLiteral("saveButton"), QStringLiteral("저 장"));
    auto* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫기"));

    // Left: the transaction. Right: the frequent transactions. Below: the dialog's buttons.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(6);
    form->setColumnStretch(1, 1);
    int row = 0;
    // Each call takes the next grid row through the shared counter. The nine calls use rows 0 to
    // 8, so at the end the counter is 9 and the stretch set on that row takes the spare height
    // below the fields.
    const auto addRow = [&](QWidget* label, QLayout* fields) {
        form->addWidget(label, row, 0);
        form->addLayout(fields, row, 1);
        ++row;
    };
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_editYear);
    dateRow->addWidget(NewLabel(this, QStringLiteral("yearUnitLabel"), QStringLiteral("년")));
    dateRow->addWidget(m_editMonth);
    dateRow->addWidget(NewLabel(this, QStringLiteral("monthUnitLabel"), QStringLiteral("월")));
    dateRow->addWidget(m_editDay);
    dateRow->addWidget(NewLabel(this, QStringLiteral("dayUnitLabel"), QStringLiteral("일")));
    dateRow->addWidget(calButton);
    dateRow->addWidget(prevDay);
    dateRow->addWidget(nextDay);
    dateRow->addStretch(1);
    addRow(NewLabel(this, QStringLiteral("dateLabel"), QStringLiteral("날짜")), dateRow);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(m_editHigh, 1);
    itemRow->addWidget(NewLabel(this, QStringLiteral("itemSeparatorLabel"), QStringLiteral(">")));
    itemRow->addWidget(m_editLow, 1);
    itemRow->addWidget(picker);
    itemRow->addWidget(m_btnQuick);
    addRow(NewLabel(this, QStringLiteral("itemLabel"), QStringLiteral("항목")), itemRow);
    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(m_editMemo);
    addRow(NewLabel(this, QStringLiteral("memoLabel"), QStringLiteral("간단메모")), memoRow);
    auto* moneyRow = new QHBoxLayout;
    moneyRow->addWidget(m_editMoney, 1);
    moneyRow->addStretch(1);
    addRow(NewLabel(this, QStringLiteral("amountLabel"), QStringLiteral("얼마나")), moneyRow);
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(m_comboFrom, 1);
    fromRow->addWidget(switchButton);
    addRow(m_labelFrom, fromRow);
    auto* toRow = new QHBoxLayout;
    toRow->addWidget(m_comboTo, 1);
    addRow(m_labelTo, toRow);
    auto* attributeRow = new QHBoxLayout;
    attributeRow->addWidget(m_comboAttribute, 1);
    attributeRow->addStretch(1);
    addRow(NewLabel(this, QStringLiteral("attributeLabel"), QStringLiteral("속성")), attributeRow);
    auto* halbuRow = new QHBoxLayout;
    halbuRow->addWidget(m_comboHalbu, 1);
    halbuRow->addWidget(m_labelRate);
    halbuRow->addWidget(m_editRate);
    halbuRow->addWidget(m_labelPercent);
    halbuRow->addStretch(1);
    addRow(m_labelHalbu, halbuRow);
    auto* feeRow = new QHBoxLayout;
    feeRow->addWidget(m_editFee, 1);
    feeRow->addStretch(1);
    addRow(m_labelFee, feeRow);
    form->setRowStretch(row, 1);

    auto* inputs = new QVBoxLayout;
    inputs->addWidget(inputLabel);
    inputs->addWidget(m_listInputs, 1);
    auto* inputButtons = new QHBoxLayout;
    inputButtons->addWidget(upButton);
    inputButtons->addWidget(downButton);
    inputButtons->addStretch(1);
    inputButtons->addWidget(saveInput);
    inputButtons->addWidget(editInput);
    inputButtons->addWidget(deleteInput);
    inputs->addLayout(inputButtons);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addSpacing(8);
    top->addLayout(inputs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(saveAndNew);
    bottom->addWidget(save);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    // The template's 483 × 201 dialog units.
    resize(845, 352);

    m_timerAmount = new QTimer(this);
    m_timerMemo = new QTimer(this);
    // Both are single-shot, so a request moves the focus once, 50 ms later, when the event that
    // asked for it has been dealt with.
    for (QTimer* timer : {m_timerAmount, m_timerMemo}) {
        timer->setSingleShot(true);
        timer->setInterval(kFocusDelayMs);
    }
    // Selecting the whole amount lets the next digit typed replace it.
    connect(m_timerAmount, &QTimer::timeout, this, [this] {
        m_editMoney->setFocus();
        m_editMoney->selectAll();
    });
    connect(m_timerMemo, &QTimer::timeout, this, [this] {
        m_editMemo->setFocus();
        if (!m_editMemo->text().isEmpty())
            m_editMemo->selectAll();
    });

    connect(calButton, &QPushButton::clicked, this, &CDlgTransfer::OnPickDate);
    connect(nextDay, &QPushButton::clicked, this, [this] { MoveDay(1); });
    connect(prevDay, &QPushButton::clicked, this, [this] { MoveDay(-1); });
    connect(picker, &QPushButton::clicked, this, &CDlgTransfer::OnPickCategory);
    connect(m_btnQuick, &QPushButton::clicked, this, &CDlgTransfer::OnQuickMenu);
    connect(switchButton, &QPushButton::clicked, this, &CDlgTransfer::OnSwitchWindow);
    // Only the user's choices: a selection made here runs its rule itself.
    connect(m_comboFrom, &QComboBox::activated, this, [this] { OnPayAccountChanged(); });
    // The receiving account has no say in instalments, so only the focus moves on.
    connect(m_comboTo, &QComboBox::activated, this, [this] {
        if (s_bFocusOnAccountChange)
            FocusAfterCategory();
    });
    connect(m_comboAttribute, &QComboBox::activated, this, [this] { SetFocusLater(FocusAmount); });
    // A choice of the user applies a template (click, arrow keys); the current row that the list
    // takes when the focus merely enters it selects nothing and so applies none.
    connect(m_listInputs, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_listInputs->selectedItems();
        if (!selected.isEmpty())
            ChooseInput(m_listInputs->row(selected.first()));
    });
    // A click on the entry that is already selected changes no selection and raises only this
    // signal, so the same template can be applied again.
    connect(m_listInputs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseInput(m_listInputs->row(item)); });
    connect(upButton, &QPushButton::clicked, this, [this] { OnMoveInput(true); });
    connect(downButton, &QPushButton::clicked, this, [this] { OnMoveInput(false); });
    connect(saveInput, &QPushButton::clicked, this, &CDlgTransfer::OnSaveInput);
    connect(editInput, &QPushButton::clicked, this, &CDlgTransfer::OnEditInput);
    connect(deleteInput, &QPushButton::clicked, this, &CDlgTransfer::OnDeleteInput);
    connect(help, &QPushButton::clicked, this, [] { CDlgHelp::ShowHelp(kHelpTopic); });
    connect(saveAndNew, &QPushButton::clicked, this, [this] { Save(true); });
    connect(save, &QPushButton::clicked, this, [this] { Save(false); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Queued: the popup's Enter is handled to its end before the category is taken.
    connect(m_editMemo, &CEdit_Auto::categoryPicked, this, &CDlgTransfer::OnAutoCompletePick, Qt::QueuedConnection);

    // The dialog's keys come first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CDlgTransfer::showEvent(QShowEvent* event)
{
    // Initialising waits for the first show because it uses members the opener sets after
    // construction. The flag keeps a later show from resetting what the user has entered.
    QDialog::showEvent(event);
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CDlgTransfer::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Enter saves once and ends the series, as "저 장" does, whenever the opener asks.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers().testFlag(Qt::ControlModifier)) {
        Save(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Works in a fixed order: first what depends on the type, then the date, the accounts and the
// instalment choices, and only then a stored record or preset category. SetFormData selects
// entries by their data, so the combos have to be filled before it runs.
void CDlgTransfer::OnInitDialog()
{
    // The point is the client area's corner, as saved: a window manager puts its frame around it,
    // so the dialog opens where the last one stood instead of creeping up a title bar each time.
    if (s_ptTransferPos != QPoint(-1, -1))
        setGeometry(QRect(s_ptTransferPos, size()));
    m_bReenter = true;

    // The side a type does not use is disabled, and SelectedData then reports no account for it. A
    // transfer keeps both sides.
    switch (m_nType) {
    case TransType::Income:
        setWindowTitle(QStringLiteral("수입 입력"));
        m_comboFrom->setEnabled(false);
        m_labelFrom->setEnabled(false);
        m_labelTo->setText(QStringLiteral("수입계좌"));
        break;
    case TransType::Expense:
        setWindowTitle(QStringLiteral("지출 입력"));
        m_comboTo->setEnabled(false);
        m_labelTo->setEnabled(false);
        m_labelFrom->setText(QStringLiteral("지출계좌"));
        break;
    case TransType::Transfer:
        setWindowTitle(QStringLiteral("계좌이체 입력"));
        break;
    default:
        break;
    }

    ComboBoxControl attributes(m_comboAttribute);
    FillAttributeCombo(attributes, m_nType);
    // This is only the starting state; OnPayAccountChanged decides again further down, once the
    // paying account is known.
    if (m_nType != TransType::Expense)
        SetInstalmentEnabled(false);
    if (m_nType != TransType::Transfer) {
        m_editFee->setEnabled(false);
        m_labelFee->setEnabled(false);
    }

    const QDate today = Clock::Today();
    // A single missing part is enough to fall back to today, so no half-set date reaches the form.
    if (m_nYear == -1 || m_nMonth == -1 || m_nDay == -1)
        SetDate(today);
    else
        SetDate(QDate(m_nYear, m_nMonth, m_nDay));

    ComboBoxControl from(m_comboFrom);
    ComboBoxControl to(m_comboTo);
    // m_arrAccountTypes is filled alongside the combos and is later read with the paying combo's
    // index.
    const int accounts = FillAccountCombos(&from, &to, &m_arrAccountTypes, nullptr);
    // A negative count is a failed read and 0 an empty book, and both close the dialog. The reject
    // is queued because this code runs while the dialog is being shown, before exec has entered
    // the loop that a reject has to end.
    if (accounts < 0) {
        // Accounts that could not be read are not missing ones: the read has told why.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (accounts == 0) {
        ShowMessage(QStringLiteral("계정이 하나도 없습니다. 적어도 하나는 있어야 합니다. 계정설정 화면으로 이동합니다."));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        PostPwMessage(MainFrameObject(), Msg::Command, Cmd::PanelAccount);
        return;
    }
    // With a single account there is nothing to choose between, so it is set at once.
    for (QComboBox* combo : {m_comboFrom, m_comboTo}) {
        if (combo->count() == 1)
            combo->setCurrentIndex(0);
    }
    if (m_comboAttribute->count() > 0)
        m_comboAttribute->setCurrentIndex(0);
    // Setting an index in code does not raise the activated signal, so the rule for the paying
    // account is run by hand.
    OnPayAccountChanged();

    // The data holds the number of months, with 0 for paying at once. The text pads it to two
    // digits, so 3 months shows as "03 개월 할부" and carries the data 3.
    m_comboHalbu->addItem(QStringLiteral("일시불"), 0);
    for (int months = 2; months <= kMaxInstalmentMonths; ++months)
        m_comboHalbu->addItem(QStringLiteral("%1 개월 할부").arg(months, 2, 10, QLatin1Char('0')), months);
    m_comboHalbu->setCurrentIndex(0);

    if (m_nTransKey > 0) {
        setWindowTitle(windowTitle() + QStringLiteral(" 수정"));
        _tagTransfer stored;
        stored.type = m_nType;
        bool found = false;
        // Two results are needed: the return value tells whether the book could be read, and found
        // whether the transaction still exists.
        const bool read = GetTransfer(m_nTransKey, stored, &found);
        if (!read || !found) {
            // No form of nothing: a failed read has shown its error, a deleted transaction says so.
            if (read)
                ShowMessage(MissingTransferText());
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        // False means that the record's category could not be read. The dialog closes then, since
        // saving such a form would change the category.
        if (!SetFormData(stored, false)) {
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    } else if (m_nPresetItem >= 0 && !TakeCategory(m_nPresetItem, false)) {
        // A preset that no longer exists is not kept behind empty names.
        ShowCategory(-1, -1, QString(), QString());
    }

    ListBoxControl inputs(m_listInputs);
    FillInputList(m_nType, inputs);

    // The setting decides the first field, but the move waits for the timer, so it comes after
    // Qt's own focus handling during the show.
    SetFocusLater(g_optTransMoneyFocus.IsOn() ? FocusAmount : FocusMemo);

    // The popup object is global and serves each dialog in turn, so it is told the type at every
    // opening.
    g_wndNac.m_nType = m_nType;
    m_editMemo->m_bAutoComplete = g_optUseItemAutocomp.IsOn();
}

void CDlgTransfer::SetDate(const QDate& date)
{
    DayEdits{m_editYear, m_editMonth, m_editDay}.Show(date);
}

void CDlgTransfer::MoveDay(int days)
{
    DayEdits{m_editYear, m_editMonth, m_editDay}.MoveDays(days);
}

// The enabled state is more than looks: GetFormData reads it from the instalment combo to decide
// on the months, the rate and the card flag.
void CDlgTransfer::SetInstalmentEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_comboHalbu, m_editRate, m_labelHalbu, m_labelRate, m_labelPercent})
        control->setEnabled(enabled);
}

void CDlgTransfer::OnPayAccountChanged()
{
    // The index in the combo is also the index into m_arrAccountTypes, so the combo must keep the
    // order in which it was filled. An index beyond the array gives -1, which counts as no credit
    // card.
    const int selected = m_comboFrom->currentIndex();
    if (selected < 0) {
        SetInstalmentEnabled(false);
        return;
    }
    // An income is never paid with a card, whatever its disabled paying combo holds.
    SetInstalmentEnabled(m_nType != TransType::Income && m_arrAccountTypes.value(selected, -1) == AccType::CreditCard);
    if (s_bFocusOnAccountChange)
        FocusAfterCategory();
}

// An empty memo gets the focus first, unless the setting prefers the amount. A memo already filled
// in sends the focus straight to the amount.
void CDlgTransfer::FocusAfterCategory()
{
    if (!m_editMemo->text().isEmpty() || g_optTransMoneyFocus.IsOn())
        SetFocusLater(FocusAmount);
    else
        SetFocusLater(FocusMemo);
}

// Stops both timers first, so the last request wins. Asked for the memo and then, within 50 ms,
// for the amount, the dialog moves to the amount only.
void CDlgTransfer::SetFocusLater(FocusTarget target)
{
    m_timerAmount->stop();
    m_timerMemo->stop();
    (target == FocusAmount ? m_timerAmount : m_timerMemo)->start();
}

// Selects the account on the side that matters for the type: the paying combo for an expense, the
// receiving one for an income or a transfer. Without force, a choice already made is kept and
// nothing else happens.
void CDlgTransfer::SelectAccountFor(int accountKey, bool force)
{
    QComboBox* combo = m_nType == TransType::Expense ? m_comboFrom : m_comboTo;
    if (!force && combo->currentIndex() >= 0)
        return;
    const int index = combo->findData(accountKey);
    if (index >= 0)
        combo->setCurrentIndex(index);
    // Runs even when the account was not found, so the instalment controls always match the paying
    // combo as it now stands. It may also ask for a focus move.
    OnPayAccountChanged();
}

// A negative code, or one not offered for this type, leaves the current attribute selected.
void CDlgTransfer::SelectAttribute(int code)
{
    if (code < 0)
        return;
    const int index = m_comboAttribute->findData(code);
    if (index >= 0)
        m_comboAttribute->setCurrentIndex(index);
}

// Keys and names change together here so that they cannot disagree. The low key in m_nPresetItem
// is what GetFormData stores and what the next dialog of a series starts with; -1 stands for no
// category.
void CDlgTransfer::ShowCategory(int highKey, int lowKey, const QString& highName, const QString& lowName)
{
    m_nHighKey = highKey;
    m_nPresetItem = lowKey;
    m_editHigh->setText(highName);
    m_editLow->setText(lowName);
}

// Shows the category and brings in its usual attribute and last account. It returns false, with
// the form unchanged, when the category does not exist or could not be read.
bool CDlgTransfer::TakeCategory(int lowKey, bool viaAutoComplete)
{
    ItemInfo info;
    const CategoryRead read = ReadCategory(lowKey, info);
    if (!HasCategory(read))
        return false;
    ShowCategory(info.highKey, lowKey, info.highName, info.lowName);
    SelectAttribute(info.prop);
    // A stored transaction being changed keeps its own accounts, and a category read without its
    // last account has none to suggest.
    if (m_nTransKey > 0 || read != CategoryRead::Complete)
        return true;
    // SelectAccountFor ends in a focus move, which the flag suppresses for a popup pick. The flag
    // goes back to true whichever way the category came.
    if (viaAutoComplete)
        s_bFocusOnAccountChange = false;
    SelectAccountFor(info.lastAccount, false);
    s_bFocusOnAccountChange = true;
    return true;
}

// Builds the record from the controls as they stand, without checking it. Save, the frequent entry
// editor and ChooseInput all start from it.
_tagTransfer CDlgTransfer::GetFormData() const
{
    _tagTransfer transfer;
    transfer.year = m_editYear->text().toInt();
    transfer.month = m_editMonth->text().toInt();
    transfer.day = m_editDay->text().toInt();
    transfer.low = m_nPresetItem;
    transfer.memo = m_editMemo->text();
    transfer.money = m_editMoney->Amount();
    transfer.from = SelectedData(m_comboFrom);
    transfer.to = SelectedData(m_comboTo);
    transfer.type = m_nType;
    transfer.ttype = m_comboAttribute->currentIndex() >= 0 ? m_comboAttribute->currentData().toInt() : -1;
    // The combo is enabled only while a credit card pays. An expense in three instalments on such
    // a card gives halbu 3 and card 1; the same expense from another account gives halbu -1, an
    // empty rate and card 0.
    const bool instalments = m_comboHalbu->isEnabled();
    transfer.halbu = instalments && m_comboHalbu->currentIndex() >= 0 ? m_comboHalbu->currentData().toInt() : -1;
    transfer.halburate = instalments ? m_editRate->text() : QString();
    transfer.fee = m_editFee->Amount();
    transfer.card = instalments && m_nType != TransType::Income ? 1 : 0;
    return transfer;
}

// Puts a stored transaction or a frequent entry into the form. The category is read before any
// control changes, so a return of false leaves the form as it was.
bool CDlgTransfer::SetFormData(const _tagTransfer& transfer, bool forceAccounts)
{
    ItemInfo info;
    const CategoryRead read = ReadCategory(transfer.low, info);
    // A category that could not be read is no missing one: empty fields would store it as none.
    if (read == CategoryRead::Unread)
        return false;
    SetDate(QDate(transfer.year, transfer.month, transfer.day));
    // The category's last account and attribute are set first as a basis. The record's own
    // accounts and attribute are applied further down, so where they are found they win.
    switch (read) {
    case CategoryRead::Complete:
        ShowCategory(info.highKey, transfer.low, info.highName, info.lowName);
        SelectAccountFor(info.lastAccount, forceAccounts);
        SelectAttribute(info.prop);
        break;
    case CategoryRead::WithoutAccount:
        ShowCategory(info.highKey, transfer.low, info.highName, info.lowName);
        SelectAttribute(info.prop);
        break;
    // Unread has already returned above and is listed here only to cover every value. A missing
    // category clears the names and keys, and the user has to choose another.
    case CategoryRead::Missing:
    case CategoryRead::Unread:
        ShowCategory(-1, -1, QString(), QString());
        break;
    }
    m_editMemo->setText(transfer.memo);
    ComboBoxControl from(m_comboFrom);
    ComboBoxControl to(m_comboTo);
    SelectComboByData(from, transfer.from);
    SelectComboByData(to, transfer.to);
    m_editMoney->SetAmount(transfer.money, true);
    SelectAttribute(transfer.ttype);
    ComboBoxControl halbu(m_comboHalbu);
    SelectComboByData(halbu, transfer.halbu);
    m_editRate->setText(transfer.halburate);
    m_editFee->SetAmount(transfer.fee);
    // Runs again now that the paying account is final, so the instalment controls follow the
    // record's account and not the category's.
    OnPayAccountChanged();
    return true;
}

bool CDlgTransfer::Save(bool reenter)
{
    // A tick of 0 means that nothing has been picked yet. With a pick at 1000, an Enter at 1150 is
    // ignored, while one at 1250 saves.
    if (g_nLastAutoPickTick != 0 && Clock::TickCount() - g_nLastAutoPickTick < kPickGuardMs)
        return false;
    // An amount changed into one the book cannot keep as shown (one of an earlier build, not yet
    // cut down to the rule) is not stored as another.
    for (CDbEdit* edit : {m_editMoney, m_editFee}) {
        if (!edit->HoldsKeptAmount()) {
            ShowMessage(AmountRuleText());
            edit->setFocus();
            return false;
        }
    }
    // A local copy that goes through SaveTransferForm. The members below are taken from it after
    // the call, so they hold the record as that function left it.
    _tagTransfer transfer = GetFormData();
    switch (SaveTransferForm(transfer, m_nTransKey)) {
    // Both kinds of refusal keep the dialog open with its contents; a refused amount also gets the
    // focus.
    case SaveResult::RefusedAmount:
        SetFocusLater(FocusAmount);
        return false;
    case SaveResult::Refused:
        return false;
    case SaveResult::Saved:
        break;
    }
    // The members are set before accept, because EnterSeries and the opener read them as soon as
    // exec returns.
    m_bReenter = reenter;
    m_nYear = transfer.year;
    m_nMonth = transfer.month;
    m_nDay = transfer.day;
    m_strHighName = m_editHigh->text();
    m_strLowName = m_editLow->text();
    m_rec = transfer;
    // Takes the corner of the client area, without the window frame, to match the setGeometry call
    // in OnInitDialog.
    s_ptTransferPos = geometry().topLeft();
    accept();
    return true;
}

void CDlgTransfer::OnPickDate()
{
    DayEdits{m_editYear, m_editMonth, m_editDay}.Pick(this);
}

void CDlgTransfer::OnPickCategory()
{
    CDlgItemModal picker(CategoryKindOfType(m_nType), this);
    if (picker.exec() != QDialog::Accepted)
        return;
    // The names come from the picker first, so the choice stays visible even if TakeCategory
    // cannot read the category again. TakeCategory then adds the attribute and account.
    ShowCategory(picker.m_nHighKey, picker.m_nLowKey, picker.m_strHighName, picker.m_strLowName);
    TakeCategory(picker.m_nLowKey, false);
    FocusAfterCategory();
    // Loads the popup's categories again, so that it works with the book as it stands after the
    // picker.
    if (g_optUseItemAutocomp.IsOn())
        LoadAutoCompleteItems(m_nType);
}

void CDlgTransfer::OnQuickMenu()
{
    int key = -1;
    // The menu opens at the upper right corner of the quick button, also when F12 calls it.
    const QPoint corner = m_btnQuick->mapToGlobal(QPoint(m_btnQuick->width(), 0));
    if (!ShowQuickItemMenu(&key, CategoryKindOfType(m_nType), corner, this))
        return;
    if (TakeCategory(key, false))
        FocusAfterCategory();
}

// The flag marks the pick as coming from the memo popup, so selecting the account does not take
// the focus from the memo being typed.
void CDlgTransfer::OnAutoCompletePick(int lowKey)
{
    TakeCategory(lowKey, true);
}

void CDlgTransfer::OnSwitchWindow()
{
    // The form is dropped without saving. The change of panel is only posted, so it is carried out
    // after this handler has returned.
    reject();
    PostPwMessage(MainFrameObject(), Msg::Command, Cmd::PanelAccount);
}

void CDlgTransfer::ChooseInput(int row)
{
    QListWidgetItem* item = m_listInputs->item(row);
    if (!item)
        return;
    QString packed;
    // The list holds only the key and the title; the entry itself is read from the book each time
    // it is chosen.
    if (!GetInput(item->data(Qt::UserRole).toInt(), packed))
        return;
    // Starts from the current form, so whatever the packed text does not set keeps its value.
    _tagTransfer transfer = GetFormData();
    if (!UnpackTransText(packed, transfer)) {
        ShowMessage(DamagedInputMessage(PackedTextTitle(packed)));
        return;
    }
    // Forced, so the template's category replaces an account the user had chosen before. The
    // amount is then the next thing to enter.
    if (SetFormData(transfer, true))
        SetFocusLater(FocusAmount);
}

void CDlgTransfer::OnSaveInput()
{
    CDlgAddInput editor(m_nType, GetFormData(), true, this);
    editor.m_strLowName = m_editLow->text();
    if (editor.exec() != QDialog::Accepted)
        return;
    ListBoxControl inputs(m_listInputs);
    const int row = inputs.AddString(PackedTextTitle(editor.m_strDatas));
    // The key is known only after the editor has been accepted. Without it the new row could not
    // be read, edited or deleted later.
    inputs.SetItemData(row, editor.m_nKey);
    SetInputOrder(m_nType, inputs, row);
}

void CDlgTransfer::OnEditInput()
{
    ListBoxControl inputs(m_listInputs);
    const int row = inputs.GetCurSel();
    if (row < 0) {
        ShowMessage(QStringLiteral("수정할 자주쓰는 거래를 먼저 선택하세요."));
        return;
    }
    const int key = static_cast<int>(inputs.GetItemData(row));
    QString packed;
    if (!GetInput(key, packed))
        return;
    // Starts from an empty record rather than from the form, so nothing typed there slips into the
    // stored entry.
    _tagTransfer stored;
    stored.type = m_nType;
    if (!UnpackTransText(packed, stored)) {
        ShowMessage(DamagedInputMessage(PackedTextTitle(packed)));
        return;
    }
    CDlgAddInput editor(m_nType, stored, false, this);
    editor.m_nKey = key;
    editor.m_strTitle = PackedTextTitle(packed);
    if (editor.exec() != QDialog::Accepted)
        return;
    // Rows carry a two-digit number counted from 1, so the entry in row 0 reads "01" followed by
    // its title.
    inputs.SetText(row, QStringLiteral("%1 %2").arg(row + 1, 2, 10, QLatin1Char('0')).arg(PackedTextTitle(editor.m_strDatas)));
    inputs.SetCurSel(row);
}

void CDlgTransfer::OnDeleteInput()
{
    ListBoxControl inputs(m_listInputs);
    const int row = inputs.GetCurSel();
    if (row < 0) {
        ShowMessage(QStringLiteral("항목을 선택하세요.."));
        return;
    }
    if (ShowMessage(inputs.GetText(row) + QStringLiteral("\n을 정말로 삭제하겠습니까?"), Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return;
    // Refused, the entry stays listed and selected, as the book keeps it.
    if (!DeleteInput(static_cast<int>(inputs.GetItemData(row)))) {
        ShowMessage(BookFailureText(QStringLiteral("자주쓰는 거래 삭제에 실패하였습니다.")));
        return;
    }
    // The row goes only after the book has deleted the entry. The row above is then handed on as
    // the new position: 2 after deleting row 3, and -1 after deleting the first.
    inputs.DeleteString(row);
    SetInputOrder(m_nType, inputs, row - 1);
}

void CDlgTransfer::OnMoveInput(bool up)
{
    ListBoxControl inputs(m_listInputs);
    const int row = inputs.GetCurSel();
    // Moving up from row 2 aims at row 1, moving down at row 3. The test below stops the first
    // entry from going up and the last one from going down.
    const int target = up ? row - 1 : row + 1;
    if (row < 0 || target < 0 || target >= inputs.GetCount())
        return;
    // A move is a delete followed by an insert, so text and key are saved first and the key is
    // attached again. The target needs no correction: once row 1 is removed, inserting at 2 places
    // it after its former neighbour.
    const QString text = inputs.GetText(row);
    const qint64 key = inputs.GetItemData(row);
    inputs.DeleteString(row);
    inputs.InsertString(target, text);
    inputs.SetItemData(target, key);
    SetInputOrder(m_nType, inputs, target);
}

// Handles the dialog's own keys and returns true when the key is used up, which makes both callers
// stop the event there.
bool CDlgTransfer::OnKeyRelease(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kInputKeys) {
        // F1 stands for row 0, so F3 chooses row 2. A function key beyond the end of the list
        // applies nothing but still counts as handled.
        const int row = key - Qt::Key_F1;
        if (row < m_listInputs->count()) {
            {
                // Moving the current row would raise itemSelectionChanged and apply the template
                // there. With signals blocked, the call below applies it exactly once, even when
                // the row was already selected.
                const QSignalBlocker block(m_listInputs);
                m_listInputs->setCurrentRow(row);
            }
            ChooseInput(row);
        }
        return true;
    }
    switch (key) {
    case Qt::Key_PageDown:
        SetFocusLater(FocusAmount);
        return true;
    case Qt::Key_PageUp:
        m_editMemo->setFocus();
        return true;
    case Qt::Key_F11:
        // F11 goes one day forward, Ctrl+F11 one day back.
        MoveDay(modifiers.testFlag(Qt::ControlModifier) ? -1 : 1);
        return true;
    case Qt::Key_F12:
        OnQuickMenu();
        return true;
    default:
        return false;
    }
}

// Sees the keys of the child controls before they do, and a handled key goes no further. Repeats
// from a key held down are skipped, so holding F11 moves by one day when it is let go.
bool CDlgTransfer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && OnKeyRelease(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Covers key releases that reach the dialog itself, for instance when no child has the focus,
// since the filter is installed on the children only.
bool CDlgTransfer::event(QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && OnKeyRelease(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::event(event);
}
