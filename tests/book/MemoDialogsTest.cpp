/*
 * Drives the day memo dialog and the memo manager against a real test book, clicking their buttons
 * and comparing the edits, the list and the stored rows. Message boxes, file dialogs and desktop
 * opens are caught by recorders, whose answers have to be queued before the click that needs them.
 * Database trouble is injected by the start of the SQL statement, so a test can let one kind of
 * access fail while the others work. The injection sits on the global g_db and is lifted before
 * the step that must succeed.
 */
#include "book/ui/CDlgMemo.h"
#include "book/ui/CDlgMemoAdmin.h"
#include "controls/CDbListCtrl.h"
#include "controls/CDlgInput.h"
#include "platform/Clock.h"
#include "store/MemoStore.h"
#include "tests/store/BookFixture.h"
#include "tests/store/FailedReads.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A real book with the clock on 15 January 2024 (the accounting month is January).
class MemoDialogs : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
    }

    // Opens the dialog for a day of January 2024. The constructor does not get the date, so the
    // three fields must be set before show() for the right memo to appear. show() does not block,
    // which lets the test go on and press buttons itself.
    static std::unique_ptr<CDlgMemo> OpenMemo(int day, bool allowDelete = true)
    {
        auto dialog = std::make_unique<CDlgMemo>(allowDelete);
        dialog->m_nYear = 2024;
        dialog->m_nMonth = 1;
        dialog->m_nDay = day;
        dialog->show();
        return dialog;
    }

    // The stored memos in date order, one row each as day|title|text, and empty when there are
    // none. Only the day of the month is given, so equal days of different months look alike.
    static QString Memos()
    {
        return book_fixture::Rows(QStringLiteral("select Day(tdate), title, tmemo from t_memo order by tdate"));
    }
};

// Title and text joined by a bar, so "|" means that both are empty. It works for both dialogs
// because their edits carry the same object names.
QString Edits(const QDialog& dialog)
{
    return Child<QLineEdit>(dialog, "titleEdit")->text() + QLatin1Char('|') + Child<QPlainTextEdit>(dialog, "textEdit")->toPlainText();
}

// Sets the edits directly, without key events; tests that depend on real typing use
// QTest::keyClicks instead.
void Type(QDialog& dialog, const QString& title, const QString& text)
{
    Child<QLineEdit>(dialog, "titleEdit")->setText(title);
    Child<QPlainTextEdit>(dialog, "textEdit")->setPlainText(text);
}

// One line per row, made of the date in column 0 and the title in column 1.
QString ListRows(const CDbListCtrl& list)
{
    QStringList rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows << list.GetItemText(row, 0) + QLatin1Char(' ') + list.GetItemText(row, 1);
    return rows.join(QLatin1Char('\n'));
}
}

TEST_F(MemoDialogs, DayMemoIsSavedOnceAndDeletedAfterTheQuestion)
{
    auto fresh = OpenMemo(5);
    EXPECT_EQ(Child<QLabel>(*fresh, "dateLabel")->text(), QStringLiteral("2024년 1월 5일 메모"));
    EXPECT_EQ(Edits(*fresh), QStringLiteral("|"));
    EXPECT_TRUE(Child<QPushButton>(*fresh, "deleteButton")->isHidden()) << "the day has no memo";
    Type(*fresh, QStringLiteral("첫 제목"), QStringLiteral("첫 내용"));
    ClickButton(*fresh, "okButton");
    EXPECT_EQ(fresh->result(), QDialog::Accepted);
    EXPECT_EQ(Memos().toStdString(), "5|첫 제목|첫 내용");

    auto again = OpenMemo(5);
    EXPECT_EQ(Edits(*again), QStringLiteral("첫 제목|첫 내용"));
    EXPECT_FALSE(Child<QPushButton>(*again, "deleteButton")->isHidden());
    // Kept to show below that the second save changed the existing row: the key found by date
    // afterwards must be the same one.
    const int key = again->m_nMemoKey;
    Type(*again, QStringLiteral("둘째 제목"), QStringLiteral("둘째\n내용"));
    ClickButton(*again, "okButton");
    EXPECT_EQ(Memos().toStdString(), "5|둘째 제목|둘째\n내용") << "one row, the second title and text";
    QString title, text;
    EXPECT_EQ(GetMemoByDate(2024, 1, 5, title, text), key);

    // The temporary dialog lives until the end of the full expression, so the button is still
    // there when it is asked.
    EXPECT_TRUE(Child<QPushButton>(*OpenMemo(5, false), "deleteButton")->isHidden()) << "deleting not allowed";
    auto cancelled = OpenMemo(5);
    Type(*cancelled, QStringLiteral("버림"), QString());
    ClickButton(*cancelled, "cancelButton");
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_EQ(Memos().toStdString(), "5|둘째 제목|둘째\n내용");

    MessageBoxRecorder boxes;
    auto removing = OpenMemo(5);
    // The answer is queued first because the question comes up during the click. No must leave
    // both the dialog and the row as they were.
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(*removing, "deleteButton");
    EXPECT_TRUE(removing->isVisible());
    EXPECT_EQ(Memos().toStdString(), "5|둘째 제목|둘째\n내용");
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*removing, "deleteButton");
    // One question for each of the two clicks, and nothing told after the successful delete.
    EXPECT_EQ(boxes.Texts(), QStringList(2, QStringLiteral("정말로 삭제하겠습니까?")));
    EXPECT_EQ(removing->result(), QDialog::Accepted);
    EXPECT_TRUE(Memos().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(*OpenMemo(5), "deleteButton")->isHidden()) << "the day has no memo after the delete";
}

TEST_F(MemoDialogs, AMemoThatCannotBeStoredKeepsTheDialogOpen)
{
    auto dialog = OpenMemo(7);
    auto* title = Child<QLineEdit>(*dialog, "titleEdit");
    title->setFocus();
    // 300 characters are typed and 255 stay.
    QTest::keyClicks(title, QString(300, QLatin1Char('x')));
    EXPECT_EQ(title->text().size(), 255) << "the title takes what the book can store";

    MessageBoxRecorder boxes;
    // Only inserts fail, so the dialog can still read. Day 7 has no memo yet, which makes this
    // save an insert.
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("insert")); });
    Child<QPlainTextEdit>(*dialog, "textEdit")->setPlainText(QStringLiteral("남길 내용"));
    ClickButton(*dialog, "okButton");
    // Lifted before the second OK, which has to store the text that the first one could not.
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("메모를 저장하지 못했습니다.")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Edits(*dialog), QString(255, QLatin1Char('x')) + QStringLiteral("|남길 내용"));
    EXPECT_TRUE(Memos().isEmpty());
    ClickButton(*dialog, "okButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << "the same text is stored once the book takes it";

    // Works on the memo stored by the retry above, so the delete has a row to fail on.
    auto removing = OpenMemo(7);
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("delete")); });
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*removing, "deleteButton");
    g_db.SetFailureInjection({});
    // The confirmation was recorded as well, so only the last text is the failure.
    EXPECT_EQ(boxes.Last(), QStringLiteral("메모를 삭제하지 못했습니다."));
    EXPECT_TRUE(removing->isVisible());
    EXPECT_FALSE(Memos().isEmpty());
}

namespace {
// The manager over memos around January 2024.
class MemoAdmin : public MemoDialogs
{
protected:
    // The memos must be stored before the manager is created, as the tests expect its list filled
    // on opening. Two of them lie on the first and last day of January and two just one day
    // outside, which shows that the period takes in both ends. January 31 is saved before January
    // 1, so the order of the list cannot come from the order of saving.
    void SetUp() override
    {
        MemoDialogs::SetUp();
        ASSERT_TRUE(SaveMemo(2023, 12, 31, QStringLiteral("작년"), QStringLiteral("송년회")));
        ASSERT_TRUE(SaveMemo(2024, 1, 31, QStringLiteral("월말"), QStringLiteral("정산")));
        ASSERT_TRUE(SaveMemo(2024, 1, 1, QStringLiteral("새해"), QStringLiteral("떡국")));
        ASSERT_TRUE(SaveMemo(2024, 2, 1, QStringLiteral("다음달"), QStringLiteral("또 떡국")));
        dialog = std::make_unique<CDlgMemoAdmin>();
        dialog->show();
    }

    CDbListCtrl& List() { return *dialog->List(); }
    QString Rows() { return ListRows(List()); }
    // Fills in both dates and refreshes with an empty search word, which lists by period. A start
    // after the end is refused with a message, and the list stays as it is.
    void SetPeriod(const char* start, const char* end)
    {
        Child<QLineEdit>(*dialog, "startDateEdit")->setText(QString::fromLatin1(start));
        Child<QLineEdit>(*dialog, "endDateEdit")->setText(QString::fromLatin1(end));
        dialog->Refresh(QString());
    }

    std::unique_ptr<CDlgMemoAdmin> dialog;
};
}

TEST_F(MemoAdmin, ListsThePeriodAndFindsASearchWordInAnyMemo)
{
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해\n2024-01-31 월말") << "the accounting month, both ends included";
    // Opening the manager selects no row, so the edits are empty and there is nothing to change.
    EXPECT_EQ(List().GetSelectedItem(), -1);
    EXPECT_EQ(Edits(*dialog), QStringLiteral("|"));
    EXPECT_FALSE(Child<QPushButton>(*dialog, "changeButton")->isEnabled());

    ClickButton(*dialog, "nextMonthButton");
    EXPECT_EQ(Rows().toStdString(), "2024-02-01 다음달");
    // The list stands on February here: the first step back leads to January, the second to
    // December of the year before.
    ClickButton(*dialog, "previousMonthButton");
    ClickButton(*dialog, "previousMonthButton");
    EXPECT_EQ(Rows().toStdString(), "2023-12-31 작년");
    ClickButton(*dialog, "thisMonthButton");
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해\n2024-01-31 월말");

    // The text, not the title, holds the word; dates outside the period count too.
    WhenModal<CDlgInput>([](CDlgInput& input) {
        // This runs while the click on the search button is still waiting for the modal input
        // dialog, so it has to be set up before that click.
        EXPECT_EQ(input.windowTitle(), QStringLiteral("검색어를 입력하세요."));
        Child<QLineEdit>(input, "textEdit")->setText(QStringLiteral("떡국"));
        ClickButton(input, "okButton");
    });
    ClickButton(*dialog, "searchButton");
    // The search finds the word in the texts of January 1 and February 1, the second as part of a
    // longer text, and leaves out January 31 although it is inside the period.
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해\n2024-02-01 다음달");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "startDateEdit")->text(), QStringLiteral("2024-01-01")) << "the period stays";

    SetPeriod("2024-01-31", "2024-01-31");
    EXPECT_EQ(Rows().toStdString(), "2024-01-31 월말") << "a one-day period";
    MessageBoxRecorder boxes;
    SetPeriod("2024-02-01", "2024-01-01");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("시작날짜가 끝날짜보다 더 뒤입니다.")});
    EXPECT_EQ(Rows().toStdString(), "2024-01-31 월말") << "a refused period keeps the list";
}

TEST_F(MemoAdmin, EditsAndDeletesTheSelectedMemo)
{
    auto* change = Child<QPushButton>(*dialog, "changeButton");
    // Row 1 is January 31, the second of the two memos in the period.
    List().SelectItem(1, true);
    EXPECT_EQ(Edits(*dialog), QStringLiteral("월말|정산"));
    EXPECT_FALSE(change->isEnabled()) << "nothing typed yet";
    // Typed key by key, as a user would, to show that an edit is what enables the button.
    QTest::keyClicks(Child<QLineEdit>(*dialog, "titleEdit"), QStringLiteral(" 2"));
    EXPECT_TRUE(change->isEnabled());
    ClickButton(*dialog, "changeButton");
    EXPECT_FALSE(change->isEnabled());
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해\n2024-01-31 월말 2");
    QString title, text;
    GetMemoByDate(2024, 1, 31, title, text);
    EXPECT_EQ(title, QStringLiteral("월말 2"));

    // A change the book refuses says so and shows nothing that was not stored.
    MessageBoxRecorder boxes;
    Child<QPlainTextEdit>(*dialog, "textEdit")->setPlainText(QStringLiteral("못 바꿈"));
    Child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("못 바꾼 제목"));
    // Only updates fail, so the list and the memo can still be read while the change is refused.
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("update")); });
    ClickButton(*dialog, "changeButton");
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Last(), QStringLiteral("메모를 수정하지 못했습니다."));
    // The list still shows the title stored by the first change, not the one left in the edit.
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해\n2024-01-31 월말 2");

    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(*dialog, "deleteButton");
    EXPECT_EQ(List().GetItemCount(), 2);
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(*dialog, "deleteButton");
    // The question names the stored title, although the edit still holds the one that was refused.
    EXPECT_EQ(boxes.Last(), QStringLiteral("월말 2\n\n삭제하겠습니까?"));
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해");
    EXPECT_EQ(Edits(*dialog), QStringLiteral("|"));
    EXPECT_FALSE(change->isEnabled());
    // -1 stands for a day without a memo.
    EXPECT_EQ(GetMemoByDate(2024, 1, 31, title, text), -1);

    boxes.Clear();
    // The delete left no row selected, so a second click must do nothing at all, not even ask.
    ClickButton(*dialog, "deleteButton");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "nothing selected, nothing asked";
}

// A refused period keeps the memo shown, so "수정" still stores it; with no memo shown it says why.
TEST_F(MemoAdmin, ChangeAfterARefusedPeriodOrWithoutAMemo)
{
    MessageBoxRecorder boxes;
    List().SelectItem(1, true);
    QTest::keyClicks(Child<QLineEdit>(*dialog, "titleEdit"), QStringLiteral(" 2"));
    // The refusal happens between typing and saving. The memo must stay selected with its typed
    // title, so that the click below stores "월말 2" and adds no message of its own.
    SetPeriod("2024-02-01", "2024-01-01");
    ClickButton(*dialog, "changeButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("시작날짜가 끝날짜보다 더 뒤입니다.")});
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해\n2024-01-31 월말 2");
    QString title, text;
    GetMemoByDate(2024, 1, 31, title, text);
    EXPECT_EQ(title, QStringLiteral("월말 2"));

    boxes.Clear();
    // A period that is accepted refills the list and drops the selection, even though the same two
    // memos are listed again.
    SetPeriod("2024-01-01", "2024-01-31");
    Child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("어느 메모"));
    ClickButton(*dialog, "changeButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("항목이 선택되지 않았습니다..")});
    EXPECT_EQ(Rows().toStdString(), "2024-01-01 새해\n2024-01-31 월말 2");
}

// A memo that cannot be read is told, with the book's trouble when that is why, and never stands
// for a day without one: the day's dialog does not open empty for OK to write over the memo, the
// edits show no other memo than the one selected, an export writes nothing rather than some, and
// a list whose refill fails keeps what it showed.
TEST_F(MemoAdmin, FailedReadsOfMemosAreToldAndChangeNothing)
{
    // These starts of statements tell the three reads apart: a memo by its date for the day
    // dialog, a memo by its key for showing and exporting, and the list of a period.
    const QString byDate = QStringLiteral("select pkey, title, tmemo from t_memo where tdate=");
    const QString byKey = QStringLiteral("select pkey, title, tmemo from t_memo where pkey=");
    const QString period = QStringLiteral("select pkey, title, tdate from t_memo");
    const QString io = ReadFailureText();
    const QString refused = QStringLiteral("메모를 읽지 못했습니다.");
    // Taken before any case runs, as the state the table must still have after each of them.
    const QString memos = Memos();
    // One read to fail, what the user does meanwhile and the message expected first. With ioError
    // false the statement is refused without trouble in the book, and the dialog's own text is
    // told instead of the general read failure.
    struct Case {
        const char* name;
        QString failing;
        bool ioError;
        std::function<void()> act;
        QString told;
    };
    const Case cases[] = {
        {"day memo dialog", byDate, true,
         [&] {
             auto day = OpenMemo(1);
             // The dialog closes through a posted event, so the events have to run before it is
             // checked. The ASSERT only leaves the lambda; the loop goes on with its common
             // checks.
             ASSERT_TRUE(ProcessPostedEvents());
             EXPECT_FALSE(day->isVisible()) << "closes as it opens";
             EXPECT_EQ(day->result(), QDialog::Rejected);
         },
         io},
        {"day memo dialog, statement refused", byDate, false,
         [&] {
             auto day = OpenMemo(1);
             ASSERT_TRUE(ProcessPostedEvents());
             EXPECT_FALSE(day->isVisible());
         },
         refused},
        {"memo shown for changing", byKey, true,
         [&] {
             // Row 0 was selected and shown before the failure, so empty edits prove that the old
             // memo was taken away and not left under the new selection.
             List().SelectItem(1, true);
             EXPECT_EQ(Edits(*dialog), QStringLiteral("|")) << "the memo selected before is shown no more";
             Child<QLineEdit>(*dialog, "titleEdit")->setText(QStringLiteral("덮어쓰기"));
             // With the database working again, an unchanged table can only mean that the dialog
             // had no memo to write to, not that the write failed.
             g_db.SetFailureInjection({});
             ClickButton(*dialog, "changeButton");
             EXPECT_EQ(Memos(), memos) << "no memo takes what was typed";
         },
         io},
        {"export into one file", byKey, true,
         [&] {
             Child<QRadioButton>(*dialog, "oneFileRadio")->setChecked(true);
             ClickButton(*dialog, "exportButton");
         },
         io},
        {"export into a file per memo", byKey, true,
         [&] {
             Child<QRadioButton>(*dialog, "perMemoRadio")->setChecked(true);
             ClickButton(*dialog, "exportButton");
         },
         io},
        {"list of the next month", period, true, [&] { ClickButton(*dialog, "nextMonthButton"); }, io},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the failure is set up, so that this selection's own read does not use up the
        // single failure meant for the action.
        List().SelectItem(0, true);
        const QString shown = Rows();
        MessageBoxRecorder boxes;
        FileDialogRecorder files;
        ShellRecorder shell;
        {
            ReadFailsOnce failing(c.failing, c.ioError);
            c.act();
        }
        // Only the first message is compared, as an action may lead to more. value(0) gives an
        // empty string when nothing was told, so a silent failure shows up as a mismatch instead
        // of an access out of range.
        EXPECT_EQ(boxes.Texts().value(0), c.told);
        EXPECT_EQ(Memos(), memos);
        EXPECT_EQ(Rows(), shown);
        EXPECT_TRUE(files.requests.isEmpty()) << "no file is asked for what cannot be written whole";
        EXPECT_TRUE(shell.urls.isEmpty());
    }
}

TEST_F(MemoAdmin, ExportsTheListedMemosIntoOneFile)
{
    MessageBoxRecorder boxes;
    ShellRecorder shell;
    FileDialogRecorder files;
    // No way of saving is chosen yet, so the click ends with a request to choose one.
    ClickButton(*dialog, "exportButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("저장 방식을 선택하세요."));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("메모.txt"));
    Child<QRadioButton>(*dialog, "oneFileRadio")->setChecked(true);
    // An empty answer is what a cancelled file dialog returns.
    files.QueueAnswer(QString());
    ClickButton(*dialog, "exportButton");
    EXPECT_FALSE(QFile::exists(path)) << "cancelled";
    files.QueueAnswer(path);
    ClickButton(*dialog, "exportButton");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each memo gives a line with date and title and then its text, both ended by CRLF. The file
    // is opened without the text flag, so the line ends are compared as they were written.
    EXPECT_EQ(file.readAll().toStdString(), "[2024-01-01] 새해\r\n떡국\r\n[2024-01-31] 월말\r\n정산\r\n");
    EXPECT_EQ(shell.urls, QStringList{QUrl::fromLocalFile(path).toString()}) << "opened with the desktop's editor";
    EXPECT_EQ(files.requests.last().mode, FileDialogs::Mode::Save);

    // Stored, but nothing on the desktop opens it: the user is told where it is.
    shell.result = false;
    files.QueueAnswer(path);
    ClickButton(*dialog, "exportButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("파일을 저장했지만 열 프로그램을 찾지 못했습니다.\n") + path);
    shell.result = true;
    shell.urls.clear();

    // The folder itself is given as the file's path, which cannot be written. The list of opened
    // addresses was emptied just before, so it can show that nothing was opened.
    files.QueueAnswer(dir.path());
    ClickButton(*dialog, "exportButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n같은 이름의 폴더가 있습니다.").arg(dir.path()));
    EXPECT_TRUE(shell.urls.isEmpty()) << "nothing opened after a failure";

    // March has no memos, so the export stops with a message and needs no answer queued for a file
    // dialog.
    SetPeriod("2024-03-01", "2024-03-31");
    ClickButton(*dialog, "exportButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("메모가 없습니다."));
}

TEST_F(MemoAdmin, ExportsOneFilePerMemoIntoAChosenFolder)
{
    // Each of these syllables takes 3 bytes in UTF-8. With the 13 bytes of the date part, 6 for
    // the cleaned start of the title and 4 for the extension, the full name would need 13 + 6 +
    // 360 + 4 = 383 bytes, above the limit of 255 checked below.
    const QString hangul(120, QChar(0xAC00));
    ASSERT_TRUE(SaveMemo(2024, 1, 20, QStringLiteral("a/b\\c:") + hangul, QStringLiteral("긴 제목\n둘째 줄")));
    // The list was filled in SetUp, before this memo was stored.
    dialog->Refresh(QString());
    ASSERT_EQ(List().GetItemCount(), 3);

    MessageBoxRecorder boxes;
    ShellRecorder shell;
    FileDialogRecorder files;
    QTemporaryDir dir;
    Child<QRadioButton>(*dialog, "perMemoRadio")->setChecked(true);
    files.QueueAnswer(dir.path());
    ClickButton(*dialog, "exportButton");
    EXPECT_EQ(files.requests.last().mode, FileDialogs::Mode::Folder);
    EXPECT_EQ(files.requests.last().caption, QStringLiteral("저장할 폴더를 선택하세요"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(shell.urls, QStringList{QUrl::fromLocalFile(dir.path()).toString()});

    // The names start with the date, so sorting by name gives the memos in date order and the new
    // one comes second.
    const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 3) << names.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(names[0], QStringLiteral("[2024-01-01] 새해.txt"));
    // The slash, the backslash and the colon of the title have each become an underscore.
    EXPECT_TRUE(names[1].startsWith(QStringLiteral("[2024-01-20] a_b_c_") + QChar(0xAC00)));
    // Measured on the encoded name, because the limit counts bytes and not characters.
    EXPECT_LE(QFile::encodeName(names[1]).size(), 255);
    QFile longOne(dir.filePath(names[1]));
    ASSERT_TRUE(longOne.open(QIODevice::ReadOnly));
    // A file per memo holds the text alone: no line with date and title, and no line end added
    // after the last line. The line break inside the text becomes CRLF.
    EXPECT_EQ(longOne.readAll().toStdString(), "긴 제목\r\n둘째 줄");

    // A file that cannot be written is named before the folder opens.
    QTemporaryDir second;
    // A folder with the name of the file to come makes exactly one of the three writes fail.
    ASSERT_TRUE(QDir(second.path()).mkdir(QStringLiteral("[2024-01-31] 월말.txt")));
    files.QueueAnswer(second.path());
    ClickButton(*dialog, "exportButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n같은 이름의 폴더가 있습니다.")
                                             .arg(second.filePath(QStringLiteral("[2024-01-31] 월말.txt")))});
    // Two of the three files were written, so the folder is opened in spite of the message.
    EXPECT_EQ(shell.urls.last(), QUrl::fromLocalFile(second.path()).toString());
    EXPECT_TRUE(QFile::exists(second.filePath(QStringLiteral("[2024-01-01] 새해.txt"))));

    // Not one file written: one message says so, and no folder opens to claim a save, even where
    // nothing on the desktop would open it.
    QTemporaryDir third;
    QStringList paths;
    // The names made by the first export are reused, so a folder stands in the way of each file,
    // including the shortened one.
    for (const QString& name : names) {
        ASSERT_TRUE(QDir(third.path()).mkdir(name));
        paths << third.filePath(name);
    }
    boxes.Clear();
    shell.urls.clear();
    // Were the folder opened after all, this would bring up the message about a missing program as
    // well, and the single text expected below would no longer match.
    shell.result = false;
    files.QueueAnswer(third.path());
    ClickButton(*dialog, "exportButton");
    // The failed paths are gathered into one message, one per line in the order of the list,
    // behind a first sentence saying that nothing was saved.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("메모를 하나도 저장하지 못했습니다.\n\n다음 파일을 저장하지 못했습니다.\n%1\n\n"
                                                        "같은 이름의 폴더가 있습니다.")
                                             .arg(paths.join(QLatin1Char('\n')))});
    EXPECT_TRUE(shell.urls.isEmpty());
}
