/*
 * Runs the import and export of category and account-kind code files against a test book and
 * compares the resulting tables, files and message boxes word for word. Text files are written to
 * the book's folder, imported through the store, and the tables read back as flat strings by small
 * helpers, so one comparison covers names, kinds and order. Answers to a question are queued on
 * the recorder before the call that asks it. The cases cover both encodings, broken lines that
 * must undo the whole import, refused disk writes, and the default codes offered on their own and
 * when a user's book is created.
 */
#include "platform/Cp949.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/ItemCodes.h"
#include "store/QueryRunners.h"
#include "store/UserDB.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QFile>
#include <cerrno>
#include <QRegularExpression>
#include <QStringDecoder>

using book_fixture::Rows;
using namespace master_data;

namespace {
// ImportItemCodesFromFile asks this before it reads anything into the book. Yes empties the
// categories first, No adds to them, and Cancel imports nothing; account kinds are kept in all
// three cases.
const QString kDeleteAllQuestion = QStringLiteral(
    "항목 불러오기 기능을 사용하려고 합니다.\n\n입력되어있는 항목을 모두 삭제하시겠습니까?\n\n모두 삭제하게되면 이미 입력해놓은 (입출금)거래의 항목이 모두 리셋됩니다.");

// The category tree as lines "kind|major|minor|major order|minor order", majors without minors
// as "kind|major|-".
QString Tree()
{
    // The left join keeps a major that has no minor, which an inner join would drop without a
    // trace. The key comes last in each ordering so that rows sharing an order value still come
    // out in a fixed sequence.
    return Rows(QStringLiteral("select h.it_isincome, h.it_name, coalesce(l.it_name, '-'), h.it_order, l.it_order from t_item h "
                               "left join t_item l on l.it_highkey = h.it_key where h.it_highkey = -1 "
                               "order by h.it_isincome, h.it_order, h.it_key, l.it_order, l.it_key"));
}

// The question names the file the import reads: the one in the home folder.
QString DefaultCodesQuestion()
{
    return QStringLiteral("프로그램에서 사용되는 기본 항목코드, 자산코드를 입력합니다.\n\n기본 코드를 수정하고 싶다면 ['예']버튼을 누르기전에 ")
        + book_fixture::BookPath(QStringLiteral("PW_CODE.TXT"))
        + QStringLiteral(" 파일을\n\n수정하여 추가하거나 삭제할 수 있습니다.\n\n기초 항목코드와 자산코드를 입력하겠습니까?\n\n");
}

// Sorted by key and not by at_order, so the lines follow the sequence in which the kinds were
// inserted and at_order is checked as a value of its own.
QString Kinds()
{
    return Rows(QStringLiteral("select at_name, at_type, at_order from t_acctype order by at_key"));
}

// Opened without text translation, so line ends and control bytes reach the disk just as the test
// spelled them. The file is closed when the function returns, before the caller can import it. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = book_fixture::BookPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The marker text keeps a file that cannot be opened apart from an empty one. It is plain ASCII
// and so valid UTF-8, which makes the checks for code page 949 fail on an absent file too.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("MISSING");
}

bool IsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() only prepares the work; the conversion to QString runs it. Without this variable
    // hasError() would be asked before a byte was looked at, and the answer would be true for any
    // input.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}
}

TEST_F(MasterDataTest, Cp949CodeFileImportsAsWritten)
{
    const QString path = QStringLiteral(PW_STORE_TEST_DATA "/codes_cp949.txt");
    ASSERT_FALSE(IsUtf8(ReadFile(path))) << "the fixture is code page 949";
    ASSERT_TRUE(ImportItemCodes(path));
    // A '#' opens a comment only at the very start of a line: the indented one here is stored as a
    // minor of 식비, third in order.
    EXPECT_EQ(Tree().toStdString(),
              "0|식비|외식|0|0\n0|식비|간식's|0|1\n0|식비|#들여쓴 주석은 소분류|0|2\n0|주거|월세|1|0\n"
              "1|근로소득|급여|0|0");
    EXPECT_EQ(Kinds().toStdString(), "지갑|1|0\n현대카드|2|1\n체크카드 |3|2\n월급통장|4|3\n아파트|0|4\n|특이|1|5\n빌린돈|0|6");
    // Distinct gives a single line only if all imported rows, majors and minors alike, carry the
    // same three values.
    EXPECT_EQ(Rows(QStringLiteral("select distinct it_flag, it_use, it_prop from t_item")), QStringLiteral("-1|0|-1"));
}

TEST_F(MasterDataTest, ExportThenImportWithDeleteAllReproducesTheTree)
{
    MessageBoxRecorder boxes;
    // Two expense majors share an order value; one major has no minor; names need quoting.
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
    // Shares order 0 with 식비, so the file can only list it second by a further rule than the order
    // value. The import numbers majors by their place in the file, which is why it comes back with
    // order 1.
    const int home = Major(ItemKind::Expense, QStringLiteral("주'거"), 0);
    // A major without minors is not written to the file, so it is gone after the import that
    // deletes everything first.
    const int empty = Major(ItemKind::Expense, QStringLiteral("빈 대분류"), 1);
    const int salary = Major(ItemKind::Income, QStringLiteral("근로소득"), 0);
    const int moves = Major(ItemKind::Transfer, QStringLiteral("대체거래"), 0);
    // Created before 점심 but with the higher order: the file must follow the order value, not the
    // sequence of creation.
    Minor(food, ItemKind::Expense, QStringLiteral("저녁"), 1);
    Minor(food, ItemKind::Expense, QStringLiteral("점심"), 0);
    Minor(home, ItemKind::Expense, QStringLiteral("월세"), 0);
    Minor(salary, ItemKind::Income, QStringLiteral("급여"), 0);
    Minor(moves, ItemKind::Transfer, QStringLiteral("계좌이체"), 0);
    Kind(QStringLiteral("지갑"), AccType::General, 0);
    Kind(QStringLiteral("카드"), AccType::CreditCard, 1);
    const QString kinds = Kinds();
    EXPECT_GT(empty, 0);

    const QString path = book_fixture::BookPath(QStringLiteral("export.txt"));
    ASSERT_TRUE(ExportItemCodes(path));
    const QByteArray bytes = ReadFile(path);
    EXPECT_FALSE(IsUtf8(bytes)) << "written in code page 949";
    // The file has no [자산] section: account kinds are not exported, so an import of this file has
    // none to bring.
    EXPECT_EQ(FromCp949(bytes).toStdString(),
              "#가계부 '페니웰'의 항목 내보내기 파일입니다.^^\r\n[지출]\r\n식비\r\n\t점심\r\n\t저녁\r\n주'거\r\n\t월세\r\n"
              "[수입]\r\n근로소득\r\n\t급여\r\n[대체]\r\n대체거래\r\n\t계좌이체\r\n");

    boxes.QueueAnswer(Mb::IdYes);
    ASSERT_TRUE(ImportItemCodesFromFile(path));
    EXPECT_EQ(boxes.Texts(), (QStringList{kDeleteAllQuestion, QStringLiteral("항목 가져오기가 성공했습니다.")}));
    EXPECT_EQ(Tree().toStdString(), "0|식비|점심|0|0\n0|식비|저녁|0|1\n0|주'거|월세|1|0\n1|근로소득|급여|0|0\n2|대체거래|계좌이체|0|0");
    EXPECT_EQ(Kinds(), kinds) << "account kinds are left alone";

    // Without deleting, the file's categories come on top of what is there.
    boxes.QueueAnswer(Mb::IdNo);
    ASSERT_TRUE(ImportItemCodesFromFile(path));
    // The file holds 4 majors and 5 minors, 9 rows. Added to the 9 already there they make 18, so
    // majors of the same name are entered again and not merged.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("18"));

    // Both answers import: the question closed without one (Esc, the title bar) imports nothing.
    boxes.Clear();
    boxes.QueueAnswer(Mb::IdCancel);
    EXPECT_FALSE(ImportItemCodesFromFile(path));
    EXPECT_EQ(boxes.Texts(), QStringList{kDeleteAllQuestion});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("18"));
}

TEST_F(MasterDataTest, ExportKeepsNamesOutsideCodePage949)
{
    MessageBoxRecorder boxes;
    const int food = Major(ItemKind::Expense, QStringLiteral("식비 🍚"), 0);
    Minor(food, ItemKind::Expense, QStringLiteral("café"), 0);
    const QString path = book_fixture::BookPath(QStringLiteral("export.txt"));
    ASSERT_TRUE(ExportItemCodes(path));
    // One name that code page 949 lacks turns the whole file to UTF-8; no character is replaced to
    // keep the usual encoding.
    EXPECT_TRUE(IsUtf8(ReadFile(path)));
    const QString tree = Tree();
    boxes.QueueAnswer(Mb::IdYes);
    ASSERT_TRUE(ImportItemCodesFromFile(path));
    EXPECT_EQ(Tree(), tree);
}

// Majors the reader would take for a comment, a header or a minor are left out of the file and
// named; line breaks in names are written as blanks. What is written reads back.
TEST_F(MasterDataTest, ExportNamesTheMajorsTheFileCannotCarry)
{
    MessageBoxRecorder boxes;
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
    Minor(food, ItemKind::Expense, QStringLiteral("점\r\n심"), 0);
    const char* const unfit[] = {"#메모", "[기타]", " 공백", "\t탭"};
    int order = 1;
    // Each unfit major gets a minor, since a major without one would be left out anyway and prove
    // nothing about its name.
    for (const char* name : unfit)
        Minor(Major(ItemKind::Expense, QString::fromUtf8(name), order++), ItemKind::Expense, QStringLiteral("소분류"), 0);
    const QString path = book_fixture::BookPath(QStringLiteral("export.txt"));
    // Leaving majors out is a notice and no failure: the export still returns true and writes the
    // rest.
    ASSERT_TRUE(ExportItemCodes(path));
    EXPECT_EQ(boxes.Texts(),
              QStringList{QStringLiteral("다음 대분류 이름은 항목 코드 파일로 다시 가져올 수 없습니다:\n\n#메모\n[기타]\n 공백\n\t탭")});
    // CR and LF each become one blank, so the minor has two blanks between its syllables, here and
    // after the import.
    EXPECT_EQ(FromCp949(ReadFile(path)).toStdString(), "#가계부 '페니웰'의 항목 내보내기 파일입니다.^^\r\n[지출]\r\n식비\r\n\t점  심\r\n");

    boxes.QueueAnswer(Mb::IdYes);
    ASSERT_TRUE(ImportItemCodesFromFile(path));
    // Answering Yes also deleted the four majors the file could not carry, so only 식비 is left.
    EXPECT_EQ(Tree().toStdString(), "0|식비|점  심|0|0");
}

TEST_F(MasterDataTest, ExportWithoutMinorsWritesNothing)
{
    Major(ItemKind::Expense, QStringLiteral("식비"), 0);
    const QString path = book_fixture::BookPath(QStringLiteral("export.txt"));
    // With nothing to write the export reports false and does not leave an empty file behind.
    EXPECT_FALSE(ExportItemCodes(path));
    EXPECT_FALSE(QFile::exists(path));
}

// A file that cannot be made or written is named with its cause; one already there stays as it was.
TEST_F(MasterDataTest, ExportThatFailsSaysWhichFileAndWhy)
{
    Minor(Major(ItemKind::Expense, QStringLiteral("식비"), 0), ItemKind::Expense, QStringLiteral("외식"), 0);
    const QString missing = book_fixture::BookPath(QStringLiteral("없는 폴더/export.txt"));
    const QString existing = WriteFile(QStringLiteral("export.txt"), "old");
    struct Case {
        QString path;
        int failAt;
        QString message;
    };
    for (const Case& c : {Case{missing, 0, QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n폴더가 없습니다.").arg(missing)},
                          Case{existing, 2, QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n디스크 공간이 부족합니다.").arg(existing)}}) {
        // A new recorder for each case, so the comparison below also proves that a failure is told
        // exactly once.
        MessageBoxRecorder boxes;
        FailAt fault(c.failAt, ENOSPC);
        EXPECT_FALSE(ExportItemCodes(c.path));
        EXPECT_EQ(boxes.Texts(), QStringList{c.message});
    }
    // The failed export must not have emptied or half overwritten the file that was there.
    EXPECT_EQ(ReadFile(existing), QByteArray("old"));
}

// One faulty code file. The name becomes part of the test's name, so it may hold only ASCII
// letters, digits and underscores; text and message are UTF-8, and the text is converted to code
// page 949 before it is written.
struct BrokenFile {
    const char* name;
    const char* text;
    const char* message;
};

class BrokenCodeFile : public MasterDataTest, public ::testing::WithParamInterface<BrokenFile> {};

// The file's first lines are good; the failing line in the middle undoes them, also the "delete
// all" before them, and the message says why.
TEST_P(BrokenCodeFile, LeavesTheBookAsItWas)
{
    const BrokenFile& c = GetParam();
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
    Minor(food, ItemKind::Expense, QStringLiteral("점심"), 0);
    Kind(QStringLiteral("지갑"), AccType::General, 0);
    const QString tree = Tree();
    const QString kinds = Kinds();
    const QString path = WriteFile(QStringLiteral("broken.txt"), ToCp949(QString::fromUtf8(c.text)));

    MessageBoxRecorder boxes;
    // Yes makes the import delete the categories before it meets the faulty line, so the
    // comparison of the trees proves that the deletion is undone as well.
    boxes.QueueAnswer(Mb::IdYes);
    EXPECT_FALSE(ImportItemCodesFromFile(path));
    EXPECT_EQ(boxes.Texts(), (QStringList{kDeleteAllQuestion, QString::fromUtf8(c.message)}));
    EXPECT_EQ(Tree(), tree);
    EXPECT_EQ(Kinds(), kinds);
}

// Account kinds never serve as a major, so an indented line after one has no parent. Control
// characters are shown as U+FFFD in the message. The last two cases fail in the database: the kind
// name has 51 characters and gets order 1 because 지갑 took 0. The minor's parent key is 3 because
// 식비 and 점심 used two keys before, and deleting them does not free those.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenCodeFile,
    ::testing::Values(
        BrokenFile{"UnknownHeader", "[수입]\n급여\n    월급\n[기타]\n", "잘못된 항목 코드입니다.\n\n[기타]"},
        BrokenFile{"NoSectionFirst", "# 설명\n급여\n[수입]\n", "[수입],[대체],[지출],[자산]으로 먼저 시작하지 않은 설정입니다."},
        BrokenFile{"MinorBeforeAnyMajor", "[자산]\n지갑\n[지출]\n    점심\n", "대분류가 지정되지 않은 상태에서 소분류를 입력하려 합니다.\n\n점심"},
        BrokenFile{"HeaderAfterBlanksIsAMinor", "[자산]\n통장|4\n  [수입]\n", "대분류가 지정되지 않은 상태에서 소분류를 입력하려 합니다.\n\n[수입]"},
        BrokenFile{"IndentedAccountKind", "[자산]\n지갑\n\t카드|2\n", "대분류가 지정되지 않은 상태에서 소분류를 입력하려 합니다.\n\n카드|2"},
        BrokenFile{"AccountTypeAboveFour", "[지출]\n교통\n    버스\n[자산]\n지갑\n카드|7\n은행|4\n", "자산 코드의 종류는 0부터 4까지만 쓸 수 있습니다.\n\n카드|7"},
        BrokenFile{"NegativeAccountType", "[자산]\n지갑\n빚|-1\n", "자산 코드의 종류는 0부터 4까지만 쓸 수 있습니다.\n\n빚|-1"},
        BrokenFile{"ControlCharacterInAName", "[지출]\n교통\n    버\x01스\n", "잘못된 항목 코드입니다.\n\n    버\uFFFD스"},
        BrokenFile{"EndOfFileMarkInTheMiddle", "[지출]\n교통\x1A\n    버스\n", "잘못된 항목 코드입니다.\n\n교통\uFFFD"},
        BrokenFile{"KindNameTooLong", "[자산]\n지갑\n123456789012345678901234567890123456789012345678901|2\n",
                   "Execute Error:\ninsert into t_acctype (at_name, at_type, at_order) values "
                   "('123456789012345678901234567890123456789012345678901','2','1')"},
        BrokenFile{"MinorNameTooLong", "[지출]\n교'통\n    aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n",
                   "Execute Error:\ninsert into t_item(it_highkey, it_isincome, it_order, it_flag, it_name, it_use) values "
                   "('3', '0', '0', '-1', 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa','0')"}),
    [](const ::testing::TestParamInfo<BrokenFile>& param) { return std::string(param.param.name); });

TEST_F(MasterDataTest, FilesOfEitherEncodingAndNeither)
{
    MessageBoxRecorder boxes;
    // UTF-8 with a byte-order mark and bare line feeds; the last line has no line break.
    const QString utf8 = WriteFile(QStringLiteral("utf8.txt"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("[대체]\n이체\n\t계좌이체").toUtf8());
    ASSERT_TRUE(ImportItemCodes(utf8));
    // The byte-order mark must be dropped before the first line is read, or [대체] would not be
    // recognised as a header.
    EXPECT_EQ(Tree().toStdString(), "2|이체|계좌이체|0|0");

    // Bytes that are neither UTF-8 nor code page 949 are refused as a whole.
    const QString garbage = WriteFile(QStringLiteral("garbage.txt"), QByteArray("[\xFF\xFE]\n\x80\x80\n"));
    EXPECT_FALSE(ImportItemCodes(garbage));
    // Only the path at the start of the message is compared; the cause after it is left open.
    EXPECT_TRUE(boxes.Last().startsWith(garbage + QStringLiteral("\n\n")));
    EXPECT_EQ(Tree().toStdString(), "2|이체|계좌이체|0|0");

    // An end-of-file mark after the last line, with or without a line break before it.
    for (const char* tail : {"\t버스\r\n\x1A", "\t버스\x1A", "\t버스\x1A\r\n"}) {
        SCOPED_TRACE(tail);
        // ImportItemCodes asks nothing and adds to what is there, so without this the second round
        // would find 교통 twice.
        ASSERT_TRUE(ExecuteSQL(QStringLiteral("delete from t_item")));
        const QString marked = WriteFile(QStringLiteral("marked.txt"), ToCp949(QStringLiteral("[지출]\r\n교통\r\n") + QString::fromUtf8(tail)));
        ASSERT_TRUE(ImportItemCodes(marked));
        EXPECT_EQ(Tree().toStdString(), "0|교통|버스|0|0");
    }

    const QString missing = book_fixture::BookPath(QStringLiteral("없는파일.txt"));
    EXPECT_FALSE(ImportItemCodes(missing));
    EXPECT_EQ(boxes.Last(), missing + QStringLiteral("이 존재하지 않습니다."));
}

TEST_F(MasterDataTest, DefaultCodesWrittenWhenMissingThenOffered)
{
    MessageBoxRecorder boxes;
    const QString path = DefaultCodeFilePath();
    ASSERT_FALSE(QFile::exists(path));
    boxes.QueueAnswer(Mb::IdNo);
    // The file is written first and the question asked after it, so a No returns false and still
    // leaves the file to be edited.
    EXPECT_FALSE(ImportDefaultCodes());
    EXPECT_EQ(boxes.Texts(), QStringList{DefaultCodesQuestion()});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("0"));

    // The file is there for the user to edit: code page 949, CR LF, minors indented by four blanks.
    const QByteArray bytes = ReadFile(path);
    EXPECT_FALSE(IsUtf8(bytes));
    const QString text = FromCp949(bytes);
    // Finds a line feed that follows anything but a carriage return, so a single bare line feed in
    // the file fails the check.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_TRUE(text.contains(QStringLiteral("[지출]\r\n식료품비\r\n    주식/부식\r\n")));

    boxes.QueueAnswer(Mb::IdYes);
    ASSERT_TRUE(ImportDefaultCodes());
    const QString counts = QStringLiteral("select it_isincome, sum(case when it_highkey=-1 then 1 else 0 end), sum(case when it_highkey<>-1 then 1 else 0 end) "
                                          "from t_item group by it_isincome order by it_isincome");
    // Each line is kind, majors, minors: 13 + 59, 5 + 16 and 1 + 10 rows, 104 in all.
    EXPECT_EQ(Rows(counts).toStdString(), "0|13|59\n1|5|16\n2|1|10");
    EXPECT_EQ(Kinds().toStdString(),
              "지갑|1|0\n신용카드|2|1\n체크카드|3|2\n은행통장|4|3\n정기예금|1|4\n정기적금|1|5\n주식|1|6\n펀드|1|7\n"
              "받을돈(미수금)|0|8\n빌린돈|1|9\n토지|0|10\n아파트|0|11\n상가|0|12\n마이너스통장|1|13");
}

// A default code file the disk refuses is told with its cause, and nothing is offered from it.
TEST_F(MasterDataTest, DefaultCodesThatCannotBeWrittenAreNotOffered)
{
    MessageBoxRecorder boxes;
    const QString path = DefaultCodeFilePath();
    {
        // The refusal ends with this block, before the test looks for the file. No answer is
        // queued because no question may come.
        RefusedFile refused(path, ENOSPC);
        EXPECT_FALSE(ImportDefaultCodes());
    }
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n디스크 공간이 부족합니다.").arg(path)});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("0"));
}

TEST_F(MasterDataTest, DefaultCodesComeFromTheUsersEditedFile)
{
    MessageBoxRecorder boxes;
    // Already in place before the import, so it is read as it is and not replaced by the built-in
    // codes. The account line names no type, and the kind is stored with type 1.
    WriteFile(QStringLiteral("PW_CODE.TXT"), ToCp949(QStringLiteral("[수입]\r\n용돈\r\n    엄마\r\n[자산]\r\n돼지저금통\r\n")));
    boxes.QueueAnswer(Mb::IdYes);
    ASSERT_TRUE(ImportDefaultCodes());
    EXPECT_EQ(Tree().toStdString(), "1|용돈|엄마|0|0");
    EXPECT_EQ(Kinds().toStdString(), "돼지저금통|1|0");
}

namespace {
// Creating a user's book with the hook as the store wires it.
class NewUserBook : public UserBookTest
{
protected:
    void SetUp() override
    {
        // Taken before the base class sets up and put back after it, so the test runs with the
        // hook the store installed whatever the base leaves there. Reading it any later could save
        // the base's value instead.
        m_wired = UserDBHooks::importDefaultCodes;
        UserBookTest::SetUp();
        UserDBHooks::importDefaultCodes = m_wired;
    }
    void TearDown() override
    {
        UserBookTest::TearDown();
        // Restored once more after the base has cleaned up, so that later tests in the same
        // process find the hook as it was.
        UserDBHooks::importDefaultCodes = m_wired;
    }

    std::function<void()> m_wired;
};
}

TEST_F(NewUserBook, OffersTheDefaultCodes)
{
    // An empty hook would mean the store never installed its import, and the checks below would
    // fail for a less obvious reason.
    ASSERT_TRUE(m_wired);
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(Mb::IdYes);
    ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), book_fixture::kPassword));
    EXPECT_EQ(boxes.Texts(), QStringList{DefaultCodesQuestion()});
    // 72 expense, 21 income and 11 transfer rows, the same default codes as when they are imported
    // directly.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("104"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_acctype")), QStringLiteral("14"));

    boxes.QueueAnswer(Mb::IdNo);
    // Declining the codes does not fail the creation: the book is made, with no categories and no
    // account kinds.
    ASSERT_TRUE(CreateUserDB(QStringLiteral("lee"), book_fixture::kPassword));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_acctype")), QStringLiteral("0"));
}
