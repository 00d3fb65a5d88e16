/*
 * Opens, shows, edits and saves one encrypted card entry at a time. A button or list choice asks
 * for a password; the card key and a check text are derived from it, ReadCard fetches the stored
 * values with that check, and OpenCard decrypts them into the cells. OnSave goes the other way,
 * under a password asked anew. These handlers hold a Busy while they run, so that closeEvent can
 * put off a close until their prompts have returned. A timer drives the idle count that finally
 * closes the window.
 */
#include "security/ui/CDlgSecurity.h"

#include "controls/ComboBoxControl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "security/KeyDerivation.h"
#include "security/ui/CDlgPassword.h"
#include "security/ui/CDlgPassword2.h"
#include "security/ui/CDragEdit.h"
#include "security/ui/CMemoCell.h"
#include "security/ui/CellLimits.h"
#include "security/ui/DialogParts.h"
#include "store/BookErrors.h"
#include "store/SecuStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <openssl/crypto.h>

namespace {
// OnTimer takes each tick as one second, so the seconds shown in the caption are right only with
// this interval.
constexpr int kIdleTimerMs = 1000;
constexpr int kMemoHeight = 66;
constexpr int kNumberRows = 17;
constexpr int kNumberColumns = 3;
// BuildCells places the cells by entry number alone; 17 x 3 = 51 entries fill the grid with no gap
// at its end.
static_assert(SecuEntryCount == kNumberRows * kNumberColumns);

const QString kWrongPassword = QStringLiteral("패스워드가 틀립니다..");
const QString kSameAsLogin = QStringLiteral("페니웰 패스워드가 같은 패스워드는 사용할 수 없습니다.");
const QString kDamaged = QStringLiteral("보안카드에 저장된 내용이 손상되어 읽지 못한 부분이 있습니다.");
const QString kOpenFirst = QStringLiteral("저장하려면 먼저 \"편집\"을 눌러 보안카드를 여세요.");
const QString kNotSaved = QStringLiteral("보안카드를 저장하지 못했습니다.");
const QString kNotAdded = QStringLiteral("보안카드를 추가하지 못했습니다.");
const QString kNotDeleted = QStringLiteral("보안카드를 삭제하지 못했습니다.");
const QString kNotRead = QStringLiteral("보안카드를 읽지 못했습니다.");

// Compact one-line cells, so that the whole card fits a small screen's height.
int CellHeight(const QWidget& cell)
{
    return cell.fontMetrics().height() + 4;
}

QString Two(int n)
{
    // Padded with a zero to two digits: 7 gives "07", and so the object name "firstEdit07".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A card key that leaves no copy behind.
struct CardKey {
    CardKey() = default;
    // A plain fill of an object about to die may be optimized away; OPENSSL_cleanse is not.
    ~CardKey() { OPENSSL_cleanse(key.data(), key.size()); }
    CardKey(const CardKey&) = delete;
    CardKey& operator=(const CardKey&) = delete;
    Key256 key{};
};
}

CDlgSecurity::CDlgSecurity(std::function<QPoint()> cursor, QWidget* parent)
    : QDialog(parent, DialogParts::kFixedDialogFlags | Qt::WindowStaysOnTopHint),
      m_idle(cursor ? std::move(cursor) : std::function<QPoint()>([] { return QCursor::pos(); }))
{
    setObjectName(QStringLiteral("securityDialog"));
    // An accepted close also deletes the window, so it must be created with new, and a caller must
    // not rely on its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(false);
    setWindowTitle(Caption());

    auto* group = new QGroupBox(QStringLiteral("은행 선택"), this);
    group->setObjectName(QStringLiteral("bankGroup"));
    m_comboCard = NewCombo(group, QStringLiteral("cardCombo"));
    SetControlId(m_comboCard, 1006);
    m_comboCard->setMaxVisibleItems(12);
    auto* add = NewButton(group, QStringLiteral("addButton"), QStringLiteral("추 가"));
    auto* remove = NewButton(group, QStringLiteral("deleteButton"), QStringLiteral("삭 제"));
    auto* edit = NewButton(group, QStringLiteral("editButton"), QStringLiteral("편집"));
    auto* save = NewButton(group, QStringLiteral("saveButton"), QStringLiteral("저장"));
    SetControlId(add, 1067);
    SetControlId(remove, 1074);
    SetControlId(edit, 1076);
    SetControlId(save, 1075);
    connect(add, &QPushButton::clicked, this, &CDlgSecurity::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CDlgSecurity::OnDelete);
    connect(edit, &QPushButton::clicked, this, &CDlgSecurity::OnEdit);
    connect(save, &QPushButton::clicked, this, &CDlgSecurity::OnSave);
    // Only the user's choice asks for a password, never a refill of the list.
    connect(m_comboCard, &QComboBox::activated, this, &CDlgSecurity::OnSelChangeCard);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QPushButton* button : {add, remove, edit, save})
        buttons->addWidget(button);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 4, 6, 6);
    groupLayout->setSpacing(4);
    groupLayout->addWidget(m_comboCard);
    groupLayout->addLayout(buttons);

    BuildCells();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(5);
    layout->addWidget(group);
    layout->addWidget(m_cellsArea);
    layout->addStretch(1);
    // Measured while the cells area still counts in the layout, so the fixed size has room for the
    // cells. After hide() the hint could come out too small.
    setFixedSize(sizeHint());
    // No entry open: the place of the cells stays empty.
    QSizePolicy keep = m_cellsArea->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_cellsArea->setSizePolicy(keep);
    m_cellsArea->hide();

    // No entry is shown yet (m_shownKey is -1), so the list starts without a selection.
    FillCardList();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("idleTimer"));
    connect(m_timer, &QTimer::timeout, this, &CDlgSecurity::OnTimer);
    m_idle.Activity();
    m_timer->start(kIdleTimerMs);
    // A key pressed anywhere in the window counts as use.
    qApp->installEventFilter(this);
}

CDlgSecurity::~CDlgSecurity()
{
    // closeEvent wipes the key too, but a window destroyed without a close, for example together
    // with its parent, gets here only.
    OPENSSL_cleanse(m_openCardKey.data(), m_openCardKey.size());
}

QString CDlgSecurity::Caption()
{
    return QStringLiteral("보안카드번호 드래그&드랍");
}

void CDlgSecurity::CloseAll()
{
    // The list is a copy, and a closed window is deleted later from the event loop, so its
    // pointers stay good during the loop. A vault that is busy or in a drag only notes the close
    // and may still exist when this returns.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* vault = qobject_cast<CDlgSecurity*>(window))
            vault->close();
    }
}

void CDlgSecurity::PlaceAtRightEdge()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The whole window, its frame included, against the right edge of the work area.
    const QRect work = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(work.x() + work.width() - outer.width(), (work.height() - outer.height()) / 2);
}

void CDlgSecurity::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show places the window; hidden and shown again, it stays where the user moved
    // it.
    if (!m_placed) {
        m_placed = true;
        PlaceAtRightEdge();
    }
}

CDlgSecurity::Busy::Busy(CDlgSecurity& vault) : m_vault(vault)
{
    m_vault.BeginBusy();
}

CDlgSecurity::Busy::~Busy()
{
    m_vault.EndBusy();
}

void CDlgSecurity::BeginBusy()
{
    // A count and not a flag, because holds nest: OnEdit takes one and OpenCard, called from it, a
    // second, so the count goes 1, 2, 1, 0.
    ++m_busy;
}

void CDlgSecurity::EndBusy()
{
    // Only the outermost release goes on. At an inner one the outer handler may still have prompts
    // of its own in the list.
    if (--m_busy > 0)
        return;
    m_prompts.clear();
    CloseWhenFree();
}

void CDlgSecurity::OnDragStarted()
{
    // The same flag makes closeEvent put off a close, so the dragged cell is not destroyed during
    // the drag. Resetting the caption removes a countdown that was already showing.
    m_idle.SetBusy(true);
    ShowCaption(Caption());
}

void CDlgSecurity::OnDragFinished()
{
    // Must come before CloseWhenFree, which does nothing while the drag still counts as busy.
    m_idle.SetBusy(false);
    ShowCaption(Caption());
    CloseWhenFree();
}

// Called wherever a hold ends, by a handler or by a drag. Should a new hold begin before the
// posted call runs, closeEvent tests again and puts the close off once more.
void CDlgSecurity::CloseWhenFree()
{
    // Posted: the handler or the drag that held the window has returned by then.
    if (m_closePending && m_busy == 0 && !m_idle.IsBusy())
        QTimer::singleShot(0, this, [this] { close(); });
}

void CDlgSecurity::RejectPrompt()
{
    // Walks from the back, since the innermost prompt was added last, and rejects just one per
    // call: a nested exec() has to return before the one around it can. With a message over a
    // password dialog, the message goes first, and its destruction brings the next call for the
    // dialog.
    for (auto prompt = m_prompts.crbegin(); prompt != m_prompts.crend(); ++prompt) {
        // A destroyed prompt has become null in its QPointer, and a hidden one has already been
        // answered; both are passed over.
        if (*prompt && (*prompt)->isVisible()) {
            // Its answer is "cancel": a pending edit in it is discarded, nothing is saved.
            (*prompt)->reject();
            return;
        }
    }
}

bool CDlgSecurity::IsOwnWindow(const QWidget* window) const
{
    const auto* dialog = qobject_cast<const QDialog*>(window);
    // A null window is allowed and gives false.
    return window == this || (dialog && m_prompts.contains(dialog));
}

void CDlgSecurity::AddDragEdit(CDragEdit* drag)
{
    connect(drag, &CDragEdit::dragStarted, this, &CDlgSecurity::OnDragStarted);
    connect(drag, &CDragEdit::dragFinished, this, &CDlgSecurity::OnDragFinished);
}

QLineEdit* CDlgSecurity::NewNumberCell(const QString& name, int controlId)
{
    auto* cell = NewEdit(m_cellsArea, name);
    SetControlId(cell, controlId);
    // Two digits typed; a stored number of three still shows whole.
    cell->setMaxLength(3);
    // The validator stops a third digit from being typed, but setText() is not held back by it. A
    // stored 123 therefore gets in, and the maximum length of 3 keeps it uncut.
    cell->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), cell));
    cell->setAlignment(Qt::AlignCenter);
    cell->setFixedSize(cell->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12, CellHeight(*cell));
    AddDragEdit(new CDragEdit(cell));
    connect(cell, &QLineEdit::textChanged, this, [this, cell] { OnNumberChanged(cell); });
    return cell;
}

void CDlgSecurity::BuildCells()
{
    m_cellsArea = new QWidget(this);
    m_cellsArea->setObjectName(QStringLiteral("cellsArea"));
    m_cellsArea->setAcceptDrops(false);
    auto* layout = new QVBoxLayout(m_cellsArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_editMemo = new CMemoCell(m_cellsArea);
    m_editMemo->setObjectName(QStringLiteral("memoEdit"));
    SetControlId(m_editMemo, 100);
    m_editMemo->setFixedHeight(kMemoHeight);
    m_editMemo->setTabChangesFocus(true);
    LimitMemoText(m_editMemo, SecuTextLimit, QStringLiteral("메모는 %1바이트까지 입력됩니다.").arg(SecuTextLimit));
    AddDragEdit(new CDragEdit(m_editMemo));
    layout->addWidget(m_editMemo);

    for (int i = 0; i < SecuInfoLineCount; ++i) {
        QLineEdit* line = NewEdit(m_cellsArea, QStringLiteral("infoEdit%1").arg(i + 1));
        // The memo has 100 and the lines follow from 101. A fifth line would get 105, which is
        // SecuID, the number of the first number cell.
        SetControlId(line, 101 + i);
        line->setFixedHeight(CellHeight(*line));
        // The limit is a function because the lines share one budget: what line i may hold depends
        // on what the others hold at the moment of the call.
        LimitLineText(line, [this, i] { return SecuInfoLineBudget(InfoLines(), i); },
                      QStringLiteral("정보 입력란은 모두 합쳐 %1바이트까지 입력됩니다.").arg(SecuTextLimit - SecuInfoLineCount));
        AddDragEdit(new CDragEdit(line));
        m_editInfo[static_cast<std::size_t>(i)] = line;
        layout->addWidget(line);
    }

    // 17 rows of three entries, numbered row by row; entry n's halves are the next two in the
    // tab order, so typing runs from one half and one entry to the next.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 2, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    for (int n = 1; n <= SecuEntryCount; ++n) {
        // Entry 5 gets row 4 / 3 = 1 and column 4 % 3 = 1. Its halves have the control numbers 105
        // + 8 = 113 and 114, and its label and cells stand in grid columns 4, 5 and 6.
        const int row = (n - 1) / kNumberColumns;
        const int column = (n - 1) % kNumberColumns;
        const auto index = static_cast<std::size_t>(n - 1);
        QLabel* label = NewLabel(m_cellsArea, QStringLiteral("numberLabel") + Two(n), Two(n), Qt::AlignRight | Qt::AlignVCenter);
        m_stNumber[index] = label;
        m_editFirst[index] = NewNumberCell(QStringLiteral("firstEdit") + Two(n), SecuID + 2 * (n - 1));
        m_editSecond[index] = NewNumberCell(QStringLiteral("secondEdit") + Two(n), SecuID + 2 * (n - 1) + 1);
        grid->addWidget(label, row, 4 * column);
        grid->addWidget(m_editFirst[index], row, 4 * column + 1);
        grid->addWidget(m_editSecond[index], row, 4 * column + 2);
        // Each entry takes three grid columns and a fourth as a gap, so columns 3 and 7 stay
        // empty; the last entry of a row needs no gap.
        if (column + 1 < kNumberColumns)
            grid->setColumnMinimumWidth(4 * column + 3, 8);
    }
    layout->addLayout(grid);
}

void CDlgSecurity::CreateCells(bool bReadOnly)
{
    // Switched off before the cells change, because clear() and setText() also fire textChanged.
    // It stays off until OpenCard has filled every cell.
    _bInit = false;
    m_editMemo->clear();
    m_editMemo->SetCellReadOnly(bReadOnly);
    const QLineEdit::EchoMode echo = bReadOnly ? QLineEdit::Password : QLineEdit::Normal;
    auto reset = [bReadOnly, echo](QLineEdit* cell) {
        cell->clear();
        cell->setReadOnly(bReadOnly);
        cell->setEchoMode(echo);
    };
    for (QLineEdit* cell : m_editInfo)
        reset(cell);
    for (std::size_t i = 0; i < m_editFirst.size(); ++i) {
        reset(m_editFirst[i]);
        reset(m_editSecond[i]);
    }
    m_cellsArea->show();
}

void CDlgSecurity::HideCells()
{
    // A hidden widget keeps its text, so the cells are emptied as well as hidden.
    CreateCells(true);
    m_cellsArea->hide();
}

QStringList CDlgSecurity::InfoLines() const
{
    QStringList lines;
    for (const QLineEdit* cell : m_editInfo)
        lines << cell->text();
    return lines;
}

void CDlgSecurity::FillCardList()
{
    ComboBoxControl combo(m_comboCard);
    // A list that cannot be read again keeps what it showed.
    if (!FillSecuList(&combo))
        ShowMessage(BookFailureText(kNotRead));
    // A refill can lose or move the selection, so it is set again by the entry's key and not by
    // its position.
    ShowShownEntry();
}

void CDlgSecurity::ShowShownEntry()
{
    ComboBoxControl combo(m_comboCard);
    // With no entry shown, or one whose key cannot be selected in the list, the combo shows no
    // choice.
    if (m_shownKey < 0 || !SelectComboByData(combo, m_shownKey))
        combo.SetCurSel(-1);
}

void CDlgSecurity::ForgetOpenCard()
{
    // m_shownKey is left alone, as the list may still have to name the entry. OnDelete and
    // closeEvent reset it themselves.
    m_openKey = -1;
    m_openEditable = false;
    OPENSSL_cleanse(m_openCardKey.data(), m_openCardKey.size());
}

bool CDlgSecurity::AskPassword(QString& password)
{
    CDlgPassword2 dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after OK; a cancelled prompt leaves the caller's text unchanged.
    password = dialog.Password();
    return true;
}

bool CDlgSecurity::AskNewPassword(QString& title, Key256& cardKey, QString& check)
{
    CDlgPassword dialog(title, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The login test compares keys, so the derivation has to come first. An empty check is passed
    // on with a result of true, and OnAdd and OnSave test for it before they write.
    check = DeriveSecuKey(dialog.Password(), cardKey);
    if (IsLoginCardKey(cardKey)) {
        ShowMessage(kSameAsLogin);
        return false;
    }
    title = dialog.Title();
    return true;
}

void CDlgSecurity::OnAdd()
{
    const Busy busy(*this);
    QString title, check;
    CardKey card;
    if (!AskNewPassword(title, card.key, check))
        return;
    int key = -1;
    // With an empty check the insert is not even tried, and the user gets the same message as for
    // a failed insert.
    if (check.isEmpty() || !InsertSecu(title, check, key)) {
        ShowMessage(BookFailureText(kNotAdded));
        return;
    }
    // The new entry appears in the list but is not opened; the selection goes back to the entry
    // the cells show.
    FillCardList();
}

int CDlgSecurity::SelectedKey() const
{
    const int index = m_comboCard->currentIndex();
    return index < 0 ? -1 : m_comboCard->itemData(index).toInt();
}

bool CDlgSecurity::ReadCard(int key, const QString& password, Key256& cardKey, QString& memo, QString& datas,
                            QString& numbers, QString& refusal) const
{
    const QString check = DeriveSecuKey(password, cardKey);
    bool found = false;
    // Two results are kept apart: a false return from GetSecu is a failed read, while found tells
    // whether the check matched the entry.
    if (!check.isEmpty() && !GetSecu(key, check, memo, datas, numbers, &found)) {
        // An entry that could not be read says nothing of the password.
        refusal = BookFailureText(kNotRead);
        return false;
    }
    // Set on success as well, so callers may look at refusal only when the result is false.
    refusal = kWrongPassword;
    return found;
}

void CDlgSecurity::OnSelChangeCard()
{
    const Busy busy(*this);
    const int key = SelectedKey();
    if (key < 0)
        return;
    QString password;
    if (!AskPassword(password)) {
        // The cells keep the entry they show, and the list says which.
        ShowShownEntry();
        return;
    }
    OpenCard(key, password, false);
}

void CDlgSecurity::OnEdit()
{
    const Busy busy(*this);
    const int key = SelectedKey();
    if (key < 0)
        return;
    QString password;
    if (!AskPassword(password))
        return;
    // An entry already open for viewing is not just unlocked: it is read and decrypted again with
    // the password given.
    OpenCard(key, password, true);
}

bool CDlgSecurity::OpenCard(int key, const QString& password, bool editable)
{
    const Busy busy(*this);
    // The old entry is let go before the new password is tested. After a wrong password nothing is
    // open, OnSave refuses to write, and edits not yet saved are gone.
    ForgetOpenCard();
    // Set before the test, so that the list names the entry that was tried even when it does not
    // open.
    m_shownKey = key;
    ShowShownEntry();
    CreateCells(!editable);

    CardKey card;
    QString memo, datas, numbers, refusal;
    if (!ReadCard(key, password, card.key, memo, datas, numbers, refusal)) {
        // Nothing is open, so nothing may be typed that could not be saved.
        if (editable)
            CreateCells(true);
        ShowMessage(refusal);
        return false;
    }
    // From here on OnSave has a target; it writes to m_openKey and not to whatever the list has
    // selected.
    m_openKey = key;
    m_openCardKey = card.key;
    m_openEditable = editable;

    // A damaged value is left out; what can be read is shown.
    QString memoText, dataText;
    bool whole = DecryptSecuText(memo, card.key, memoText);
    // The call stands before "&& whole" on purpose: the other way round, a damaged memo would skip
    // the decryption and leave readable lines out. The number array below follows the same order.
    whole = DecryptSecuText(datas, card.key, dataText) && whole;
    m_editMemo->setPlainText(memoText);
    const QStringList lines = SplitSecuInfoLines(dataText);
    // Needs at least SecuInfoLineCount lines from the split, also when dataText could not be read.
    for (int i = 0; i < SecuInfoLineCount; ++i)
        m_editInfo[static_cast<std::size_t>(i)]->setText(lines[i]);
    whole = SetNumbersFromHex(numbers, card.key) && whole;
    if (!whole)
        ShowMessage(kDamaged);
    // Last, because with it on, each two-digit number set above would have moved the focus to the
    // next cell.
    _bInit = true;
    return true;
}

bool CDlgSecurity::SetNumbersFromHex(const QString& hex, const Key256& cardKey)
{
    // The array holds the first halves of all 51 entries and then all second halves: entry 5 has
    // index 4, so its halves are bytes[4] and bytes[55]. GetNumbersHex has to write the same
    // order.
    SecuNumbers bytes{};
    const bool read = DecryptSecuNumbers(hex, cardKey, bytes);
    for (int i = 0; i < SecuEntryCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        m_editFirst[index]->setText(SecuCellFromNumber(bytes[index]));
        m_editSecond[index]->setText(SecuCellFromNumber(bytes[index + SecuEntryCount]));
    }
    // The plain numbers are wiped from the local array once the cells have them.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return read;
}

QString CDlgSecurity::GetNumbersHex(const Key256& cardKey) const
{
    SecuNumbers bytes{};
    for (int i = 0; i < SecuEntryCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        bytes[index] = SecuNumberFromCell(m_editFirst[index]->text());
        bytes[index + SecuEntryCount] = SecuNumberFromCell(m_editSecond[index]->text());
    }
    // Encrypted before the wipe on the next line, which would otherwise leave only zeros to store.
    const QString hex = EncryptSecuNumbers(bytes, cardKey);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return hex;
}

void CDlgSecurity::OnSave()
{
    const Busy busy(*this);
    // With nothing chosen in the list the button does nothing and gives no message.
    if (m_comboCard->currentIndex() < 0)
        return;
    if (!IsOpenEditable()) {
        ShowMessage(kOpenFirst);
        return;
    }
    ComboBoxControl combo(m_comboCard);
    // The title offered in the prompt is the combo's text, so the combo must first show the entry
    // that will be written.
    SelectComboByData(combo, m_openKey);
    QString title = m_comboCard->currentText(), check;
    CardKey card;
    if (!AskNewPassword(title, card.key, check))
        return;
    const QString memoText = m_editMemo->toPlainText();
    const QString numbers = GetNumbersHex(card.key);
    // An empty memo is stored as empty text without encryption. In the test below, an empty result
    // therefore counts as a failure only when there was a memo, whereas the information lines are
    // encrypted even when blank.
    const QString memo = memoText.isEmpty() ? QString() : EncryptSecuText(memoText, card.key);
    const QString datas = EncryptSecuText(JoinSecuInfoLines(InfoLines()), card.key);
    const bool encrypted = !check.isEmpty() && !numbers.isEmpty() && !datas.isEmpty() && (memoText.isEmpty() || !memo.isEmpty());
    // The check and the three values all come from the new password and go out in one call.
    // Written singly, they could leave an entry whose parts need different passwords.
    if (!encrypted || !UpdateSecu(m_openKey, check, memo, datas, numbers, title)) {
        // The entry stays open and the cells keep their edits, so the save can be tried again.
        ShowMessage(BookFailureText(kNotSaved));
        return;
    }
    // The entry now opens with the password just given.
    m_openCardKey = card.key;
    // The title may have been changed in the prompt, so the list is read again.
    FillCardList();
}

void CDlgSecurity::OnDelete()
{
    const Busy busy(*this);
    const int key = SelectedKey();
    if (key < 0)
        return;
    // Taken before any prompt opens, so the question names the entry whose key was read above.
    const QString title = m_comboCard->currentText();
    QString password;
    if (!AskPassword(password))
        return;
    CardKey card;
    QString memo, datas, numbers, refusal;
    // The read serves only to prove the password; the values fetched are dropped without being
    // decrypted.
    if (!ReadCard(key, password, card.key, memo, datas, numbers, refusal)) {
        ShowMessage(refusal);
        return;
    }
    if (!ConfirmDelete(title))
        return;
    if (!DeleteSecu(key)) {
        ShowMessage(BookFailureText(kNotDeleted));
        return;
    }
    if (key == m_shownKey) {
        ForgetOpenCard();
        // Reset before FillCardList, which would otherwise look for the deleted key to select it.
        m_shownKey = -1;
        _bInit = false;
        HideCells();
    }
    // Gone from the list even when the list cannot be read again.
    m_comboCard->removeItem(m_comboCard->findData(key));
    FillCardList();
}

void CDlgSecurity::OnNumberChanged(QLineEdit* cell)
{
    // Two digits typed move on to the next cell; filling the cells does not.
    if (!_bInit || cell->isReadOnly() || cell->text().size() != 2)
        return;
    // Widgets that Tab does not reach, such as the number labels, are passed over. The focus chain
    // is a ring, so coming back to the starting cell ends the search.
    QWidget* next = cell->nextInFocusChain();
    while (next && next != cell && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    if (next && next != cell)
        next->setFocus(Qt::TabFocusReason);
}

void CDlgSecurity::ShowCaption(const QString& caption)
{
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void CDlgSecurity::OnTimer()
{
    switch (m_idle.Tick()) {
    case SecuIdleCounter::Step::Plain:
        // Also brings back the plain title when pointer movement has ended a countdown; for a key
        // press eventFilter does it at once.
        ShowCaption(Caption());
        break;
    case SecuIdleCounter::Step::CountDown:
        ShowCaption(QStringLiteral("(%1초)").arg(m_idle.SecondsLeft()) + Caption());
        break;
    case SecuIdleCounter::Step::Close:
        // With a prompt open this only notes the close and rejects the innermost prompt. The timer
        // runs on until closeEvent accepts.
        close();
        break;
    }
}

bool CDlgSecurity::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, the filter sees the events of every object, also those that
    // are not widgets, for which the cast below would be invalid. It only watches: what it returns
    // is left to the base class.
    if (!watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // Keys go to the focused child, so its top-level window decides. Typing in a prompt of this
    // window counts as use too.
    if (event->type() == QEvent::KeyPress && IsOwnWindow(widget->window())) {
        m_idle.Activity();
        ShowCaption(Caption());
    } else if (event->type() == QEvent::Show && m_busy > 0) {
        // A modal dialog that a handler of this window opened: its parent is this window, one of
        // its prompts, or none.
        auto* dialog = qobject_cast<QDialog*>(widget);
        const QWidget* parent = dialog ? dialog->parentWidget() : nullptr;
        // exec() makes a dialog modal before showing it, so isModal() already holds here. The
        // contains test keeps a prompt that is shown again from being listed twice.
        if (dialog && dialog != this && dialog->isModal() && !m_prompts.contains(dialog) && (!parent || IsOwnWindow(parent->window()))) {
            m_prompts.append(dialog);
            // Once a rejected prompt's loop has returned, the one around it is next.
            connect(dialog, &QObject::destroyed, this, [this] {
                if (m_closePending)
                    RejectPrompt();
            }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgSecurity::closeEvent(QCloseEvent* event)
{
    // Both tests are needed, since a drag runs without a Busy. The refused close is not lost:
    // m_closePending lets CloseWhenFree repeat it.
    if (m_busy > 0 || m_idle.IsBusy()) {
        m_closePending = true;
        RejectPrompt();
        event->ignore();
        return;
    }
    // Timer and filter end only with an accepted close; after one put off, the idle count goes on.
    m_timer->stop();
    qApp->removeEventFilter(this);
    // What the cells held goes with the window.
    ForgetOpenCard();
    m_shownKey = -1;
    HideCells();
    // The event is not handed to QDialog::closeEvent, which would call reject() and through it
    // close() again.
    event->accept();
}

void CDlgSecurity::accept() {}

void CDlgSecurity::reject()
{
    // Esc takes the same way as every other close, so closeEvent can put it off; QDialog::reject()
    // would end the dialog without that test.
    close();
}
