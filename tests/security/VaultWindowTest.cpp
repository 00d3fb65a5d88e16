#include "platform/gui/DesktopPlatform.h"
#include "security/KeyDerivation.h"
#include "security/RememberedLogin.h"
#include "security/SecuVault.h"
#include "security/ui/CDlgPassword.h"
#include "security/ui/CDlgPassword2.h"
#include "security/ui/CDlgSecurity.h"
#include "security/ui/CDragEdit.h"
#include "store/CADODatabase.h"
#include "store/SecuStore.h"
#include "tests/store/BookFixture.h"
#include "tests/store/FailedReads.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QComboBox>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <map>

namespace {
const QString kLoginPassword = QStringLiteral("login-pass");
const QString kWrongPassword = QStringLiteral("패스워드가 틀립니다..");
const QString kSameAsLogin = QStringLiteral("페니웰 패스워드가 같은 패스워드는 사용할 수 없습니다.");
const QString kOpenFirst = QStringLiteral("저장하려면 먼저 \"편집\"을 눌러 보안카드를 여세요.");
// 55 syllables and a letter: 111 bytes, the most a column holds once encrypted.
const QString kLongestMemo = QString(55, QChar(u'가')) + QLatin1Char('a');

// What an entry holds. numbers: array index (0-50 first halves, 51-101 second) to byte.
struct Card {
    QString memo;
    QStringList lines{QString(), QString(), QString(), QString()};
    std::map<int, unsigned char> numbers;
};

// Stores an entry through the store, encrypted as the vault does.
int StoreCard(const QString& title, const QString& password, const Card& card)
{
    Key256 key{};
    const QString check = DeriveSecuKey(password, key);
    int id = -1;
    EXPECT_TRUE(InsertSecu(title, check, id));
    SecuNumbers numbers;
    numbers.fill(SecuEmptyNumber);
    for (const auto& [index, value] : card.numbers)
        numbers[static_cast<std::size_t>(index)] = value;
    EXPECT_TRUE(UpdateSecu(id, check, card.memo.isEmpty() ? QString() : EncryptSecuText(card.memo, key),
                           EncryptSecuText(JoinSecuInfoLines(card.lines), key), EncryptSecuNumbers(numbers, key), title));
    return id;
}

// The entry as stored, read with its password; the numbers list only the cells that are not empty.
Card ReadCard(int id, const QString& password)
{
    Key256 key{};
    const QString check = DeriveSecuKey(password, key);
    QString memo, data, hex;
    Card card;
    bool found = false;
    if (!GetSecu(id, check, memo, data, hex, &found) || !found) {
        ADD_FAILURE() << "the entry does not open with " << password.toStdString();
        return card;
    }
    QString lines;
    EXPECT_TRUE(DecryptSecuText(memo, key, card.memo));
    EXPECT_TRUE(DecryptSecuText(data, key, lines));
    card.lines = SplitSecuInfoLines(lines);
    SecuNumbers numbers{};
    EXPECT_TRUE(DecryptSecuNumbers(hex, key, numbers));
    for (int i = 0; i < SecuNumberBytes; ++i) {
        if (numbers[static_cast<std::size_t>(i)] != SecuEmptyNumber)
            card.numbers[i] = numbers[static_cast<std::size_t>(i)];
    }
    return card;
}

QString RawRow(int id)
{
    return book_fixture::Rows(QStringLiteral("select s_title, s_pw, s_memo, s_datas, s_num from t_secu where s_key=%1").arg(id));
}

QString Two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QLineEdit* First(const CDlgSecurity& vault, int n)
{
    return Child<QLineEdit>(vault, QStringLiteral("firstEdit") + Two(n));
}

QLineEdit* Second(const CDlgSecurity& vault, int n)
{
    return Child<QLineEdit>(vault, QStringLiteral("secondEdit") + Two(n));
}

QLineEdit* Info(const CDlgSecurity& vault, int line)
{
    return Child<QLineEdit>(vault, QStringLiteral("infoEdit%1").arg(line));
}

QPlainTextEdit* Memo(const CDlgSecurity& vault)
{
    return Child<QPlainTextEdit>(vault, "memoEdit");
}

QComboBox* Cards(const CDlgSecurity& vault)
{
    return Child<QComboBox>(vault, "cardCombo");
}

// Typed as a person would: letters as keys, syllables committed by the input method.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

// Answers the next card password prompt (cancels it when password is empty).
void AnswerPassword2(const QString& password)
{
    WhenModal<CDlgPassword2>([password](CDlgPassword2& dialog) {
        if (password.isEmpty()) {
            ClickButton(dialog, "cancelButton");
            return;
        }
        Child<QLineEdit>(dialog, "passwordEdit")->setText(password);
        ClickButton(dialog, "okButton");
    });
}

// Answers the next title and password prompt; a title given replaces the one shown.
void AnswerPassword(const QString& password, const QString& title = QString(), QString* shownTitle = nullptr)
{
    WhenModal<CDlgPassword>([=](CDlgPassword& dialog) {
        auto* titleEdit = Child<QLineEdit>(dialog, "titleEdit");
        if (shownTitle)
            *shownTitle = titleEdit->text();
        if (!title.isEmpty())
            titleEdit->setText(title);
        Child<QLineEdit>(dialog, "passwordEdit")->setText(password);
        Child<QLineEdit>(dialog, "confirmEdit")->setText(password);
        ClickButton(dialog, "okButton");
        // A refused entry leaves the dialog open: it must not block the test.
        if (dialog.isVisible())
            ClickButton(dialog, "cancelButton");
    });
}

// The user picks the card in row `row` of the list and answers its prompt.
void Choose(CDlgSecurity& vault, int row, const QString& password)
{
    AnswerPassword2(password);
    Cards(vault)->setCurrentIndex(row);
    emit Cards(vault)->activated(row);
}

void Edit(CDlgSecurity& vault, const QString& password)
{
    AnswerPassword2(password);
    ClickButton(vault, "editButton");
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint position, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(position), target->mapToGlobal(QPointF(position)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses in the cell, moves inside it, leaves it with the button held and lets go outside.
void DragOut(QWidget* target)
{
    SendMouse(target, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton);
    SendMouse(target, QEvent::MouseMove, QPoint(6, 5), Qt::LeftButton);
    SendMouse(target, QEvent::MouseMove, QPoint(-40, 5), Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, QPoint(-40, 5), Qt::NoButton);
}

// A real book with the login done; every vault window closed after each test.
class VaultWindow : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        SetLoginSecuKey(kLoginPassword);
    }
    void TearDown() override
    {
        CDragEdit::SetDragRunner({});
        CDlgSecurity::CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_LoginSecuKey.fill(0);
        BookTest::TearDown();
    }

    // A vault whose idle timer the test drives, with the pointer where the test puts it.
    CDlgSecurity& Open()
    {
        auto* vault = new CDlgSecurity([this] { return pointer; });
        vault->show();
        vault->findChild<QTimer*>(QStringLiteral("idleTimer"))->stop();
        return *vault;
    }

    QPoint pointer{300, 300};
};
}

TEST_F(VaultWindow, OpensOnTopAtTheRightEdgeWithoutAnEntry)
{
    StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), {});
    StoreCard(QStringLiteral("it's 국민"), QStringLiteral("card-pass2"), {});
    QPointer<CDlgSecurity> vault = &Open();

    EXPECT_EQ(vault->windowTitle(), QStringLiteral("보안카드번호 드래그&드랍"));
    EXPECT_TRUE(vault->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(vault->parentWidget(), nullptr);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = vault->frameGeometry();
    EXPECT_EQ(frame.right(), work.right());
    EXPECT_EQ(frame.top(), (work.height() - frame.height()) / 2);
    EXPECT_TRUE(work.contains(frame)) << "the whole vault fits the screen";

    QComboBox* cards = Cards(*vault);
    ASSERT_EQ(cards->count(), 2);
    EXPECT_EQ(cards->itemText(0), QStringLiteral("농협"));
    EXPECT_EQ(cards->itemText(1), QStringLiteral("it's 국민"));
    EXPECT_EQ(cards->currentIndex(), -1);
    EXPECT_FALSE(Child<QWidget>(*vault, "cellsArea")->isVisible());

    // Enter keeps the window; Esc closes and deletes it.
    QTest::keyClick(vault, Qt::Key_Return);
    EXPECT_TRUE(vault->isVisible());
    QTest::keyClick(vault, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vault.isNull(); }));
}

TEST_F(VaultWindow, AddedCardKeepsWhatWasTypedAndSaved)
{
    MessageBoxRecorder boxes;
    CDlgSecurity& vault = Open();
    AnswerPassword(QStringLiteral("card-pass1"), QStringLiteral("농협"));
    ClickButton(vault, "addButton");
    ASSERT_EQ(Cards(vault)->count(), 1);
    EXPECT_EQ(Cards(vault)->currentIndex(), -1) << "added, not opened";
    const int id = static_cast<int>(Cards(vault)->itemData(0).toLongLong());

    // Chosen: the empty entry, read-only and masked except the memo.
    Choose(vault, 0, QStringLiteral("card-pass1"));
    EXPECT_EQ(vault.OpenKey(), id);
    EXPECT_TRUE(Child<QWidget>(vault, "cellsArea")->isVisible());
    EXPECT_TRUE(Memo(vault)->isReadOnly());
    for (QLineEdit* cell : {Info(vault, 1), Info(vault, 4), First(vault, 1), Second(vault, 51)}) {
        EXPECT_TRUE(cell->isReadOnly());
        EXPECT_EQ(cell->echoMode(), QLineEdit::Password);
    }

    Edit(vault, QStringLiteral("card-pass1"));
    ASSERT_TRUE(vault.IsOpenEditable());
    EXPECT_FALSE(First(vault, 1)->isReadOnly());
    EXPECT_EQ(First(vault, 1)->echoMode(), QLineEdit::Normal);
    Type(First(vault, 1), QStringLiteral("0"));
    Type(Second(vault, 1), QStringLiteral("7"));
    Type(First(vault, 51), QStringLiteral("99"));
    Type(Second(vault, 2), QStringLiteral("123"));
    EXPECT_EQ(Second(vault, 2)->text(), QStringLiteral("12")) << "two digits at most";
    Type(First(vault, 3), QStringLiteral("a-1"));
    EXPECT_EQ(First(vault, 3)->text(), QStringLiteral("1")) << "digits only";

    // The longest memo, and the four lines at the most they take together: no byte more.
    Type(Memo(vault), kLongestMemo);
    Type(Memo(vault), QStringLiteral("b"));
    EXPECT_EQ(Memo(vault)->toPlainText(), kLongestMemo);
    const QStringList lines{QStringLiteral("12-34"), QStringLiteral("국민"), QString(), QString(49, QChar(u'다'))};
    for (int i = 0; i < SecuInfoLineCount; ++i)
        Type(Info(vault, i + 1), lines[i]);
    Type(Info(vault, 3), QStringLiteral("x"));
    Type(Info(vault, 4), QStringLiteral("라"));
    for (int i = 0; i < SecuInfoLineCount; ++i)
        EXPECT_EQ(Info(vault, i + 1)->text(), lines[i]) << i + 1;
    // A syllable that no longer fits still leaves room for a letter where one byte is left.
    Info(vault, 1)->setText(QStringLiteral("12-3"));
    Type(Info(vault, 3), QStringLiteral("라"));
    EXPECT_TRUE(Info(vault, 3)->text().isEmpty());
    Type(Info(vault, 3), QStringLiteral("x"));
    EXPECT_EQ(Info(vault, 3)->text(), QStringLiteral("x"));

    QString shownTitle;
    AnswerPassword(QStringLiteral("card-pass1"), QString(), &shownTitle);
    ClickButton(vault, "saveButton");
    EXPECT_EQ(shownTitle, QStringLiteral("농협"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();

    const Card stored = ReadCard(id, QStringLiteral("card-pass1"));
    EXPECT_EQ(stored.numbers, (std::map<int, unsigned char>{{0, 0}, {51, 7}, {50, 99}, {52, 12}, {2, 1}}));
    EXPECT_EQ(stored.memo, kLongestMemo);
    EXPECT_EQ(stored.lines, (QStringList{QStringLiteral("12-3"), QStringLiteral("국민"), QStringLiteral("x"), lines[3]}));

    // Reopened in a new window: shown as typed, one digit as two.
    vault.close();
    CDlgSecurity& again = Open();
    Choose(again, 0, QStringLiteral("card-pass1"));
    EXPECT_EQ(First(again, 1)->text(), QStringLiteral("00"));
    EXPECT_EQ(Second(again, 1)->text(), QStringLiteral("07"));
    EXPECT_EQ(First(again, 51)->text(), QStringLiteral("99"));
    EXPECT_EQ(Second(again, 51)->text(), QString()) << "empty stays empty";
    EXPECT_EQ(First(again, 3)->text(), QStringLiteral("01"));
    EXPECT_EQ(Memo(again)->toPlainText(), kLongestMemo);
    EXPECT_EQ(Info(again, 4)->text(), lines[3]);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(VaultWindow, CutOrDroppedInputIsSaidBesideTheFieldWithoutABox)
{
    MessageBoxRecorder boxes;
    StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), {});
    CDlgSecurity& vault = Open();
    Choose(vault, 0, QStringLiteral("card-pass1"));
    Edit(vault, QStringLiteral("card-pass1"));
    const QString memoFull = QStringLiteral("메모는 111바이트까지 입력됩니다.");
    const QString linesFull = QStringLiteral("정보 입력란은 모두 합쳐 107바이트까지 입력됩니다.");
    const QString dropped = QStringLiteral("저장할 수 없는 글자는 빠졌습니다.");
    const auto text = [&](int line) { return line == 0 ? Memo(vault)->toPlainText() : Info(vault, line)->text(); };

    struct Case {
        const char* name;
        std::function<void()> input;
        int field; // 0 the memo, 1 to 4 the information lines
        QString kept;
        QString notice;
    };
    const Case cases[] = {
        {"memo typed past its limit", [&] { Type(Memo(vault), kLongestMemo + QStringLiteral("b")); }, 0, kLongestMemo, memoFull},
        {"memo pasted", [&] { Memo(vault)->insertPlainText(QString(120, QLatin1Char('x'))); }, 0, QString(111, QLatin1Char('x')), memoFull},
        {"memo with a character outside code page 949", [&] { Memo(vault)->insertPlainText(QStringLiteral("a😀b")); }, 0,
         QStringLiteral("ab"), dropped},
        {"lines typed past what they share",
         [&] {
             Info(vault, 1)->setText(QString(100, QLatin1Char('x')));
             Type(Info(vault, 2), QStringLiteral("12345678"));
         },
         2, QStringLiteral("1234567"), linesFull},
        {"line pasted, cut and dropped", [&] { Info(vault, 4)->insert(QString(106, QLatin1Char('y')) + QStringLiteral("😀zz")); }, 4,
         QString(106, QLatin1Char('y')) + QLatin1Char('z'), linesFull + QLatin1Char('\n') + dropped},
        {"within the limits", [&] { Type(Info(vault, 3), QStringLiteral("국민 12")); }, 3, QStringLiteral("국민 12"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memo(vault)->clear();
        for (int line = 1; line <= SecuInfoLineCount; ++line)
            Info(vault, line)->clear();
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        c.input();
        EXPECT_EQ(text(c.field), c.kept);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.notice);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(VaultWindow, WrongPasswordShowsNothingAndOpensNothing)
{
    MessageBoxRecorder boxes;
    Card card;
    card.memo = QStringLiteral("비밀 메모");
    card.numbers = {{0, 12}};
    const int id = StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), card);
    const QString stored = RawRow(id);
    CDlgSecurity& vault = Open();

    Choose(vault, 0, QStringLiteral("card-pass1"));
    ASSERT_EQ(First(vault, 1)->text(), QStringLiteral("12"));
    for (const bool viaEdit : {false, true}) {
        SCOPED_TRACE(viaEdit ? "edit" : "select");
        boxes.Clear();
        if (viaEdit)
            Edit(vault, QStringLiteral("card-pass9"));
        else
            Choose(vault, 0, QStringLiteral("card-pass9"));
        EXPECT_EQ(boxes.Texts(), QStringList{kWrongPassword});
        EXPECT_EQ(vault.OpenKey(), -1);
        EXPECT_TRUE(Memo(vault)->toPlainText().isEmpty());
        EXPECT_TRUE(First(vault, 1)->text().isEmpty());
        EXPECT_TRUE(First(vault, 1)->isReadOnly()) << "nothing to type into that could not be saved";
    }
    boxes.Clear();
    ClickButton(vault, "saveButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kOpenFirst});
    EXPECT_EQ(RawRow(id), stored);

    // The right password on an entry that cannot be read is no wrong password: the book's trouble
    // is told, and nothing opens.
    boxes.Clear();
    {
        ReadFailsOnce failing(QStringLiteral("select s_datas"));
        Edit(vault, QStringLiteral("card-pass1"));
    }
    EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
    EXPECT_EQ(vault.OpenKey(), -1);
    EXPECT_TRUE(First(vault, 1)->isReadOnly());
    EXPECT_EQ(RawRow(id), stored);
}

TEST_F(VaultWindow, SaveWritesOnlyIntoTheCardOpenedForEditing)
{
    MessageBoxRecorder boxes;
    Card a, b;
    a.numbers = {{0, 11}};
    b.numbers = {{0, 22}};
    b.memo = QStringLiteral("B의 메모");
    const int idA = StoreCard(QStringLiteral("A은행"), QStringLiteral("pass-a11"), a);
    const int idB = StoreCard(QStringLiteral("B은행"), QStringLiteral("pass-b22"), b);
    const QString storedB = RawRow(idB);
    CDlgSecurity& vault = Open();

    // Opened read-only: nothing to save.
    Choose(vault, 0, QStringLiteral("pass-a11"));
    ClickButton(vault, "saveButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kOpenFirst});

    // Open A for editing, change a cell, choose B and cancel: A and the change stay.
    Edit(vault, QStringLiteral("pass-a11"));
    First(vault, 1)->clear();
    Type(First(vault, 1), QStringLiteral("33"));
    Choose(vault, 1, QString());
    EXPECT_EQ(Cards(vault)->currentText(), QStringLiteral("A은행"));
    EXPECT_EQ(vault.OpenKey(), idA);
    EXPECT_EQ(First(vault, 1)->text(), QStringLiteral("33"));

    // Saved under a new title and password: A takes them, B is as it was.
    AnswerPassword(QStringLiteral("pass-a99"), QStringLiteral("A저축은행"));
    ClickButton(vault, "saveButton");
    EXPECT_EQ(RawRow(idB), storedB);
    EXPECT_EQ(ReadCard(idA, QStringLiteral("pass-a99")).numbers, (std::map<int, unsigned char>{{0, 33}}));
    EXPECT_EQ(Cards(vault)->currentText(), QStringLiteral("A저축은행"));
    EXPECT_EQ(Cards(vault)->itemText(1), QStringLiteral("B은행"));

    // The old password no longer opens A.
    boxes.Clear();
    Choose(vault, 0, QStringLiteral("pass-a11"));
    EXPECT_EQ(boxes.Texts(), QStringList{kWrongPassword});
}

TEST_F(VaultWindow, DeleteNeedsTheCardsPasswordAndAYes)
{
    MessageBoxRecorder boxes;
    const int idA = StoreCard(QStringLiteral("A은행"), QStringLiteral("pass-a11"), {});
    StoreCard(QStringLiteral("B은행"), QStringLiteral("pass-b22"), {});
    CDlgSecurity& vault = Open();
    Choose(vault, 0, QStringLiteral("pass-a11"));

    AnswerPassword2(QStringLiteral("pass-b22"));
    ClickButton(vault, "deleteButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kWrongPassword});
    AnswerPassword2(QString());
    ClickButton(vault, "deleteButton");
    boxes.QueueAnswer(Mb::IdNo);
    AnswerPassword2(QStringLiteral("pass-a11"));
    ClickButton(vault, "deleteButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("A은행\n\n정말로 삭제하겠습니까?"));
    EXPECT_EQ(Cards(vault)->count(), 2);
    EXPECT_FALSE(RawRow(idA).isEmpty());

    boxes.QueueAnswer(Mb::IdYes);
    AnswerPassword2(QStringLiteral("pass-a11"));
    ClickButton(vault, "deleteButton");
    EXPECT_TRUE(RawRow(idA).isEmpty());
    ASSERT_EQ(Cards(vault)->count(), 1);
    EXPECT_EQ(Cards(vault)->itemText(0), QStringLiteral("B은행"));
    EXPECT_EQ(Cards(vault)->currentIndex(), -1);
    EXPECT_EQ(vault.OpenKey(), -1);
    EXPECT_FALSE(Child<QWidget>(vault, "cellsArea")->isVisible());
}

// A card list that cannot be read again keeps the cards it showed, less one just deleted, and
// says why with the book's trouble.
TEST_F(VaultWindow, AListThatCannotBeReadAgainKeepsItsCards)
{
    MessageBoxRecorder boxes;
    StoreCard(QStringLiteral("A은행"), QStringLiteral("pass-a11"), {});
    StoreCard(QStringLiteral("B은행"), QStringLiteral("pass-b22"), {});
    CDlgSecurity& vault = Open();
    const auto titles = [&vault] {
        QStringList texts;
        for (int i = 0; i < Cards(vault)->count(); ++i)
            texts << Cards(vault)->itemText(i);
        return texts;
    };
    const std::function<void()> acts[] = {
        [&] {
            boxes.QueueAnswer(Mb::IdYes);
            AnswerPassword2(QStringLiteral("pass-a11"));
            Cards(vault)->setCurrentIndex(0);
            ClickButton(vault, "deleteButton");
        },
        [&] {
            AnswerPassword(QStringLiteral("pass-c33"), QStringLiteral("C은행"));
            ClickButton(vault, "addButton");
        },
    };
    for (const auto& act : acts) {
        ReadFailsOnce failing(QStringLiteral("select s_key, s_title"));
        act();
        EXPECT_EQ(failing.Tries(), 1);
    }
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("A은행\n\n정말로 삭제하겠습니까?"), ReadFailureText(), ReadFailureText()}));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("B은행")}) << "A deleted; the list not read again";
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select s_title from t_secu order by s_key")), QStringLiteral("B은행\nC은행"));
}

TEST_F(VaultWindow, LoginPasswordAndShortPasswordsAreRefused)
{
    MessageBoxRecorder boxes;
    CDlgSecurity& vault = Open();
    bool stayedOpen = false;
    WhenModal<CDlgPassword>([&](CDlgPassword& dialog) {
        Child<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("농협"));
        Child<QLineEdit>(dialog, "passwordEdit")->setText(QStringLiteral("abc"));
        Child<QLineEdit>(dialog, "confirmEdit")->setText(QStringLiteral("abc"));
        ClickButton(dialog, "okButton");
        stayedOpen = dialog.isVisible();
        Child<QLineEdit>(dialog, "passwordEdit")->setText(kLoginPassword);
        Child<QLineEdit>(dialog, "confirmEdit")->setText(kLoginPassword);
        ClickButton(dialog, "okButton");
    });
    ClickButton(vault, "addButton");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("패스워드는 6글자 이상으로 지정해주세요."), kSameAsLogin}));
    EXPECT_EQ(Cards(vault)->count(), 0);

    // Nor can a save give a card the login password.
    const int id = StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), {});
    const QString stored = RawRow(id);
    CDlgSecurity& other = Open();
    Choose(other, 0, QStringLiteral("card-pass1"));
    Edit(other, QStringLiteral("card-pass1"));
    boxes.Clear();
    AnswerPassword(kLoginPassword);
    ClickButton(other, "saveButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kSameAsLogin});
    EXPECT_EQ(RawRow(id), stored);
}

TEST_F(VaultWindow, FailedWritesSaySoAndChangeNothing)
{
    MessageBoxRecorder boxes;
    const int id = StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), {});
    const QString stored = RawRow(id);
    CDlgSecurity& vault = Open();
    Choose(vault, 0, QStringLiteral("card-pass1"));
    Edit(vault, QStringLiteral("card-pass1"));
    Type(First(vault, 1), QStringLiteral("12"));

    g_db.SetFailureInjection([](const QString& statement) { return !statement.startsWith(QStringLiteral("select")); });
    AnswerPassword(QStringLiteral("card-pass1"));
    ClickButton(vault, "saveButton");
    boxes.QueueAnswer(Mb::IdYes);
    AnswerPassword2(QStringLiteral("card-pass1"));
    ClickButton(vault, "deleteButton");
    AnswerPassword(QStringLiteral("card-pass2"), QStringLiteral("국민"));
    ClickButton(vault, "addButton");
    g_db.SetFailureInjection({});

    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("보안카드를 저장하지 못했습니다."), QStringLiteral("농협\n\n정말로 삭제하겠습니까?"),
                                          QStringLiteral("보안카드를 삭제하지 못했습니다."), QStringLiteral("보안카드를 추가하지 못했습니다.")}));
    EXPECT_EQ(RawRow(id), stored);
    EXPECT_EQ(book_fixture::Rows(QStringLiteral("select count(*) from t_secu")), QStringLiteral("1"));
    EXPECT_EQ(First(vault, 1)->text(), QStringLiteral("12")) << "the unsaved cells stay";
}

TEST_F(VaultWindow, DamagedValuesAreLeftOutWithAMessage)
{
    MessageBoxRecorder boxes;
    Card card;
    card.memo = QStringLiteral("메모");
    card.lines[0] = QStringLiteral("첫 줄");
    card.numbers = {{0, 5}};
    const int id = StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), card);
    // The numbers cut short, and a memo longer than a column holds cut to it.
    Key256 key{};
    const QString check = DeriveSecuKey(QStringLiteral("card-pass1"), key);
    SecuNumbers numbers;
    numbers.fill(5);
    ASSERT_TRUE(UpdateSecu(id, check, EncryptSecuText(QString(120, QLatin1Char('m')), key).left(255),
                           EncryptSecuText(JoinSecuInfoLines(card.lines), key), EncryptSecuNumbers(numbers, key).left(192),
                           QStringLiteral("농협")));
    CDlgSecurity& vault = Open();
    Choose(vault, 0, QStringLiteral("card-pass1"));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("보안카드에 저장된 내용이 손상되어 읽지 못한 부분이 있습니다.")});
    EXPECT_TRUE(Memo(vault)->toPlainText().isEmpty());
    EXPECT_TRUE(First(vault, 1)->text().isEmpty());
    EXPECT_EQ(Info(vault, 1)->text(), QStringLiteral("첫 줄")) << "what is whole is shown";
    EXPECT_EQ(vault.OpenKey(), id) << "opened: a save can replace the damage";
}

TEST_F(VaultWindow, IdleCloseCountsDownAndWaitsWhileDragging)
{
    StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), {});
    QPointer<CDlgSecurity> vault = &Open();
    vault->OnTimer();
    EXPECT_EQ(vault->windowTitle(), QStringLiteral("(29초)보안카드번호 드래그&드랍"));
    for (int tick = 2; tick <= 14; ++tick)
        vault->OnTimer();
    // A key at second 15 starts the count again; so does a moved pointer later.
    QTest::keyClick(Cards(*vault), Qt::Key_Shift);
    EXPECT_EQ(vault->windowTitle(), QStringLiteral("보안카드번호 드래그&드랍"));
    for (int tick = 1; tick <= 20; ++tick)
        vault->OnTimer();
    pointer += QPoint(0, 1);
    vault->OnTimer();
    EXPECT_EQ(vault->windowTitle(), QStringLiteral("보안카드번호 드래그&드랍"));
    for (int tick = 1; tick <= 29; ++tick)
        vault->OnTimer();
    EXPECT_EQ(vault->windowTitle(), QStringLiteral("(1초)보안카드번호 드래그&드랍"));

    // While a cell is dragged out the window stays, even when asked to close; it goes after.
    Choose(*vault, 0, QStringLiteral("card-pass1"));
    bool stayedDuringDrag = false;
    CDragEdit::SetDragRunner([&](QDrag&) {
        for (int tick = 1; tick <= 40; ++tick)
            vault->OnTimer();
        vault->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stayedDuringDrag = !vault.isNull() && vault->isVisible() && vault->windowTitle() == CDlgSecurity::Caption();
        return Qt::IgnoreAction;
    });
    DragOut(First(*vault, 1));
    EXPECT_TRUE(stayedDuringDrag);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vault.isNull(); }));

    // Left alone, the 30th second closes it.
    vault = &Open();
    for (int tick = 1; tick <= 30; ++tick)
        vault->OnTimer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return vault.isNull(); }));
}

namespace {
// Runs action on the modal dialog of type T as soon as it is open.
template <typename T>
void WhenOpen(std::function<void(QDialog&)> action)
{
    WhenModal<T>([action = std::move(action)](T& dialog) { action(dialog); });
}
}

TEST_F(VaultWindow, IdleCloseRejectsWhateverPromptIsOpenThenCloses)
{
    // Real message boxes, with loops of their own.
    InstallDesktopPlatform();
    Card card;
    card.memo = QStringLiteral("메모");
    card.numbers = {{0, 12}};
    const int id = StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), card);
    const QString stored = RawRow(id);

    struct Row {
        const char* name;
        // The card open for editing with a cell changed and not saved; else shown read-only.
        bool editing;
        // Opens the prompt or message that is left open: its class and what the user did.
        void (*whenOpen)(std::function<void(QDialog&)>);
        std::function<void(CDlgSecurity&)> open;
    };
    const auto choose = [](CDlgSecurity& vault) {
        Cards(vault)->setCurrentIndex(0);
        emit Cards(vault)->activated(0);
    };
    const Row rows[] = {
        {"title and password of a new card", false, &WhenOpen<CDlgPassword>, [](CDlgSecurity& v) { ClickButton(v, "addButton"); }},
        {"title and password of the save", true, &WhenOpen<CDlgPassword>, [](CDlgSecurity& v) { ClickButton(v, "saveButton"); }},
        {"password of a chosen card", false, &WhenOpen<CDlgPassword2>, choose},
        {"password of the edit", false, &WhenOpen<CDlgPassword2>, [](CDlgSecurity& v) { ClickButton(v, "editButton"); }},
        {"password of the delete", false, &WhenOpen<CDlgPassword2>, [](CDlgSecurity& v) { ClickButton(v, "deleteButton"); }},
        {"question of the delete", false, &WhenOpen<QMessageBox>,
         [](CDlgSecurity& v) {
             AnswerPassword2(QStringLiteral("card-pass1"));
             ClickButton(v, "deleteButton");
         }},
        {"wrong password", false, &WhenOpen<QMessageBox>,
         [choose](CDlgSecurity& v) {
             AnswerPassword2(QStringLiteral("card-pass9"));
             choose(v);
         }},
        {"refusal inside the save's prompt", true, &WhenOpen<QMessageBox>,
         [](CDlgSecurity& v) {
             WhenModal<CDlgPassword>([](CDlgPassword& dialog) {
                 Child<QLineEdit>(dialog, "passwordEdit")->setText(QStringLiteral("abc"));
                 Child<QLineEdit>(dialog, "confirmEdit")->setText(QStringLiteral("abc"));
                 ClickButton(dialog, "okButton");
             });
             ClickButton(v, "saveButton");
         }},
        {"login password refused at the save", true, &WhenOpen<QMessageBox>,
         [](CDlgSecurity& v) {
             AnswerPassword(kLoginPassword);
             ClickButton(v, "saveButton");
         }},
        {"save before the edit", false, &WhenOpen<QMessageBox>, [](CDlgSecurity& v) { ClickButton(v, "saveButton"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<CDlgSecurity> vault = &Open();
        {
            MessageBoxRecorder quiet;
            Choose(*vault, 0, QStringLiteral("card-pass1"));
            if (row.editing) {
                Edit(*vault, QStringLiteral("card-pass1"));
                First(*vault, 1)->setText(QStringLiteral("99"));
            }
        }
        // The idle timer's own slot ticks inside the prompt's loop; what is typed there would
        // have been taken.
        QString captionAt29;
        bool openAt29 = false, closedAt30 = false, vaultAt30 = false;
        row.whenOpen([&](QDialog& prompt) {
            for (QLineEdit* edit : prompt.findChildren<QLineEdit*>())
                edit->setText(QStringLiteral("card-pass1"));
            QPointer<QDialog> open = &prompt;
            for (int tick = 1; tick < 30; ++tick)
                vault->OnTimer();
            captionAt29 = vault->windowTitle();
            openAt29 = open && open->isVisible();
            vault->OnTimer();
            closedAt30 = !open || !open->isVisible();
            vaultAt30 = !vault.isNull();
            if (!closedAt30)
                open->reject();
        });
        row.open(*vault);
        EXPECT_EQ(captionAt29, QStringLiteral("(1초)보안카드번호 드래그&드랍"));
        EXPECT_TRUE(openAt29);
        EXPECT_TRUE(closedAt30);
        EXPECT_TRUE(vaultAt30) << "never destroyed inside the prompt's loop";
        EXPECT_TRUE(QTest::qWaitFor([&] { return vault.isNull(); }));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(RawRow(id), stored);
        EXPECT_EQ(book_fixture::Rows(QStringLiteral("select count(*) from t_secu")), QStringLiteral("1"));
    }
}

TEST_F(VaultWindow, KeysTypedInItsPromptCountAsUse)
{
    QPointer<CDlgSecurity> vault = &Open();
    QString caption;
    bool stayed = false;
    WhenModal<CDlgPassword>([&](CDlgPassword& dialog) {
        for (int tick = 1; tick <= 20; ++tick)
            vault->OnTimer();
        QTest::keyClick(Child<QLineEdit>(dialog, "titleEdit"), Qt::Key_A);
        caption = vault->windowTitle();
        for (int tick = 1; tick <= 29; ++tick)
            vault->OnTimer();
        stayed = dialog.isVisible() && !vault.isNull();
        ClickButton(dialog, "cancelButton");
    });
    ClickButton(*vault, "addButton");
    EXPECT_EQ(caption, CDlgSecurity::Caption());
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(vault.isNull());
}

TEST_F(VaultWindow, TwoDigitsMoveToTheNextCellLoadingDoesNot)
{
    Card card;
    for (int i = 0; i < SecuNumberBytes; ++i)
        card.numbers[i] = static_cast<unsigned char>(i % 100);
    StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), card);
    CDlgSecurity& vault = Open();
    QWidget* cells = Child<QWidget>(vault, "cellsArea");
    Choose(vault, 0, QStringLiteral("card-pass1"));
    Edit(vault, QStringLiteral("card-pass1"));
    ASSERT_EQ(First(vault, 5)->text(), QStringLiteral("04"));
    EXPECT_FALSE(vault.focusWidget() && cells->isAncestorOf(vault.focusWidget())) << "filled without moving the focus";

    First(vault, 5)->clear();
    Type(First(vault, 5), QStringLiteral("3"));
    EXPECT_NE(vault.focusWidget(), Second(vault, 5)) << "one digit stays";
    Type(First(vault, 5), QStringLiteral("4"));
    EXPECT_EQ(vault.focusWidget(), Second(vault, 5));
    Second(vault, 5)->clear();
    Type(Second(vault, 5), QStringLiteral("56"));
    EXPECT_EQ(vault.focusWidget(), First(vault, 6));
}

TEST_F(VaultWindow, DragCarriesTheRealTextOfAMaskedCellAndNothingIsDroppedIn)
{
    Card card;
    card.memo = QStringLiteral("인증서 암호\n0-1");
    card.lines[0] = QStringLiteral("110-234-567890");
    card.numbers = {{0, 7}};
    StoreCard(QStringLiteral("농협"), QStringLiteral("card-pass1"), card);
    CDlgSecurity& vault = Open();
    Choose(vault, 0, QStringLiteral("card-pass1"));
    ASSERT_EQ(Info(vault, 1)->echoMode(), QLineEdit::Password);

    QStringList formats, texts;
    int drags = 0;
    CDragEdit::SetDragRunner([&](QDrag& drag) {
        ++drags;
        formats = drag.mimeData()->formats();
        texts << drag.mimeData()->text();
        return Qt::CopyAction;
    });
    DragOut(Info(vault, 1));
    DragOut(First(vault, 1));
    DragOut(Memo(vault)->viewport());
    EXPECT_EQ(formats, QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(texts, (QStringList{QStringLiteral("110234567890"), QStringLiteral("07"), QStringLiteral("인증서 암호 01")}));
    EXPECT_FALSE(Info(vault, 1)->hasSelectedText()) << "the drag leaves no selection behind";

    // Moving inside a cell drags nothing.
    SendMouse(Info(vault, 2), QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton);
    SendMouse(Info(vault, 2), QEvent::MouseMove, QPoint(30, 6), Qt::LeftButton);
    SendMouse(Info(vault, 2), QEvent::MouseButtonRelease, QPoint(30, 6), Qt::NoButton);
    EXPECT_EQ(drags, 3);

    QList<QWidget*> widgets = vault.findChildren<QWidget*>();
    widgets << &vault;
    QStringList accepting;
    for (const QWidget* widget : widgets) {
        if (widget->acceptDrops())
            accepting << widget->objectName() + QLatin1Char(':') + QString::fromLatin1(widget->metaObject()->className());
    }
    EXPECT_TRUE(accepting.isEmpty()) << accepting.join(QStringLiteral(", ")).toStdString();
}
