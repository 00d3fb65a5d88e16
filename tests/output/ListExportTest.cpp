/*
 * Exports in-memory lists and checks the workbook, HTML and text files byte for byte or by reading
 * the workbook's XML back. The fixture's ctrl flag picks the way ExportListCtrl goes: false stores
 * a workbook in the export folder, true asks for HTML or text and then for a file name. Recorders
 * stand in for message boxes, file dialogs and the shell, so they have to exist, with their
 * answers queued, before the export is called. WriteListWorkbook and ExportFileStem are called
 * directly where just the cells or the name matter. The tests near the end take away disk space
 * and check that a failed export leaves no file behind.
 */
#include "output/ListExport.h"
#include "platform/Money.h"
#include "tests/output/OutputFixture.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

namespace {
// Compared whole with the recorded message, so a change of one character in the question has to be
// made here as well. Yes stands for HTML and No for the text file.
const QString kQuestion = QStringLiteral("엑셀이 설치되어 있지 않습니다.\n\nHTML로 내보낼려면 '예'를 txt파일로 내보낼면 '아니오'를 선택하세요.");

// One member of a workbook, read with unzip.
QByteArray Member(const QString& workbook, const QString& member)
{
    QProcess unzip;
    // With -p the member's bare bytes go to standard output, so nothing is unpacked to disk and
    // nothing has to be removed afterwards.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, member});
    // An unzip that cannot start, takes over 30 seconds or finds no such member gives an empty
    // array. The readers below then find no elements, and the comparison in the test fails instead
    // of the helper.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// A sheet's cells as "value|format|alignment" by reference; text cells hold their text, and a
// format is the number format's code.
QMap<QString, QString> ReadCells(const QString& workbook)
{
    // Text cells do not hold their text but its index in this table, so the order of the entries
    // has to be that of the file.
    QStringList strings;
    QXmlStreamReader shared(Member(workbook, QStringLiteral("xl/sharedStrings.xml")));
    // readNextStartElement also returns false at a closing tag, so atEnd decides whether the loop
    // is over; without it reading would stop after the first string. One t element counts as one
    // entry, which holds as long as no string is split into several runs.
    while (shared.readNextStartElement() || !shared.atEnd()) {
        if (shared.isStartElement() && shared.name() == u"t")
            strings << shared.readElementText();
    }
    // Formats 0 and 49 are built into the spreadsheet format and have no numFmt element in the
    // file, so their codes are given here.
    QMap<int, QString> codes{{0, QStringLiteral("General")}, {49, QStringLiteral("@")}};
    // A cell's s attribute is a position in cellXfs, so this list gets one entry for each xf
    // there, in file order.
    QStringList formats;
    // Other parts of the style sheet, such as cellStyleXfs, hold xf elements too, and counting
    // those would shift the positions. The name cellXfs matches at its opening and its closing
    // tag, which sets the flag and clears it again.
    bool inCellXfs = false;
    QXmlStreamReader styles(Member(workbook, QStringLiteral("xl/styles.xml")));
    while (!styles.atEnd()) {
        styles.readNext();
        // The numFmt elements stand before cellXfs in the file, so each code is known by the time
        // an xf refers to it. An alignment is a child of its xf, so it belongs to the entry added
        // last.
        if (styles.isStartElement() && styles.name() == u"numFmt")
            codes.insert(styles.attributes().value(QLatin1String("numFmtId")).toInt(), styles.attributes().value(QLatin1String("formatCode")).toString());
        else if (styles.name() == u"cellXfs")
            inCellXfs = styles.isStartElement();
        else if (inCellXfs && styles.isStartElement() && styles.name() == u"xf")
            formats << codes.value(styles.attributes().value(QLatin1String("numFmtId")).toInt());
        else if (inCellXfs && styles.isStartElement() && styles.name() == u"alignment")
            formats.last() += QStringLiteral("|%1 %2").arg(styles.attributes().value(QLatin1String("horizontal")), styles.attributes().value(QLatin1String("vertical")));
    }
    QMap<QString, QString> cells;
    QXmlStreamReader sheet(Member(workbook, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Set at a cell's opening tag and used at the v element inside it. A cell without a v, such as
    // an empty one that just has a style, adds nothing to the result.
    QString reference, type;
    int style = 0;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c") {
            reference = sheet.attributes().value(QLatin1String("r")).toString();
            type = sheet.attributes().value(QLatin1String("t")).toString();
            // A cell without a style attribute gives 0, the first entry of cellXfs.
            style = sheet.attributes().value(QLatin1String("s")).toInt();
        } else if (sheet.isStartElement() && sheet.name() == u"v") {
            const QString value = sheet.readElementText();
            // With type s the value 4 means the fifth shared string; otherwise the digits are
            // taken as the file has them. An index out of range gives an empty text instead of a
            // crash.
            cells.insert(reference, (type == u"s" ? strings.value(value.toInt()) : value) + QLatin1Char('|') + formats.value(style));
        }
    }
    return cells;
}

// The width of each column that has one set.
QMap<int, double> ColumnWidths(const QString& workbook)
{
    // One col element can cover several columns: min 3 and max 4 become the keys 3 and 4 with the
    // same width. The keys count from 1, unlike the list's columns.
    QMap<int, double> widths;
    QXmlStreamReader sheet(Member(workbook, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"col")
            for (int c = sheet.attributes().value(QLatin1String("min")).toInt(); c <= sheet.attributes().value(QLatin1String("max")).toInt(); ++c)
                widths.insert(c, sheet.attributes().value(QLatin1String("width")).toDouble());
    }
    return widths;
}

// Replaces the query for the Ctrl key by a flag, so that a test decides which way the export goes
// without a keyboard.
class ListExportTest : public OutputTest
{
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // The flag is read at each query, not copied here, so a test may change it between two
        // exports.
        SetControlKeyQuery([this] { return ctrl; });
    }

    void TearDown() override
    {
        // The query holds a pointer to this fixture, so it has to go before the fixture does.
        SetControlKeyQuery({});
        OutputTest::TearDown();
    }

    // Date, memo and amount (an amount column); a script tag and empty cells.
    static void FillSmallList(MemoryList& list)
    {
        list.InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, 80);
        list.InsertColumn(1, QStringLiteral("내용"), IListControl::AlignLeft, 120);
        list.InsertColumn(2, QStringLiteral("금액"), IListControl::AlignRight, 80);
        list.InsertItem(0, QStringLiteral("2026-12-01"));
        list.SetItemText(0, 1, QStringLiteral("<script>alert(1)</script>"));
        list.SetItemText(0, 2, QStringLiteral("1,000"));
        // Memo and amount are left unset in this row; they are the empty cells that the HTML shows
        // as &nbsp; and the text file as nothing between two tabs.
        list.InsertItem(1, QStringLiteral("2026-12-02"));
    }

    // The folder is not made here. Several tests take its absence as proof that no workbook was
    // begun, so only those that need it beforehand create it.
    QString ExportFolder() const { return HomeFile(QStringLiteral("Export")); }

    bool ctrl = false;
    // The keys are list columns counted from 0; 2 is the amount column of FillSmallList.
    const QMap<int, int> amounts{{2, 0}};
};

TEST_F(ListExportTest, WorkbookHoldsAmountsAsNumbersWithTheirFormats)
{
    MemoryList list;
    list.InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, 80);
    list.InsertColumn(1, QStringLiteral("내용"), IListControl::AlignLeft, 120);
    list.InsertColumn(2, QStringLiteral("금액"), IListControl::AlignRight, 80);
    list.InsertColumn(3, QStringLiteral("잔액"), IListControl::AlignRight, 80);
    // The values are chosen for their edges: a text that looks like a formula, an amount beyond a
    // signed 32-bit integer (2,147,483,647), a negative one, one with a decimal, one without a
    // digit before its point, and empty cells in a text and in an amount column.
    const QList<QStringList> rows{{QStringLiteral("2026-12-01"), QStringLiteral("=SUM(A1)"), QStringLiteral("3,000,000,000"), QStringLiteral("-1,234")},
                                  {QStringLiteral("2026-12-02"), QStringLiteral("적금"), QStringLiteral("1,234.5"), QString()},
                                  {QString(), QStringLiteral("점"), QStringLiteral(".5"), QStringLiteral("12,000")}};
    for (int r = 0; r < rows.size(); ++r) {
        list.InsertItem(r, rows[r][0]);
        for (int c = 1; c < 4; ++c)
            list.SetItemText(r, c, rows[r][c]);
    }
    const QMap<int, int> money{{2, 0}, {3, 0}};
    const QString path = HomeFile(QStringLiteral("list.xlsx"));
    QString error;
    ASSERT_TRUE(WriteListWorkbook(list, QStringLiteral("월별 <보고서>"), &money, path, &error)) << error.toStdString();

    // The underscore and space at the end of the code leave a blank as wide as a space after the
    // number. ReadCells appends the alignment after the bar.
    const QString integer = QStringLiteral("#,##0_ |right center");
    const QString decimal = QStringLiteral("#,##0.00_ |right center");
    // The title is in row 1, row 2 stays empty, the headers are in row 3, and list row r is sheet
    // row r + 4. The maps are compared whole, so the empty cells D5 and A6 must have no value at
    // all, not an empty one.
    const QMap<QString, QString> expected{
        {QStringLiteral("A1"), QStringLiteral("월별 <보고서>|@")},
        {QStringLiteral("A3"), QStringLiteral("날짜|@")},
        {QStringLiteral("B3"), QStringLiteral("내용|@")},
        {QStringLiteral("C3"), QStringLiteral("금액|@|right center")},
        {QStringLiteral("D3"), QStringLiteral("잔액|@|right center")},
        {QStringLiteral("A4"), QStringLiteral("2026-12-01|@")},
        {QStringLiteral("B4"), QStringLiteral("=SUM(A1)|@")},
        {QStringLiteral("C4"), QStringLiteral("3000000000|") + integer},
        {QStringLiteral("D4"), QStringLiteral("-1234|") + integer},
        {QStringLiteral("A5"), QStringLiteral("2026-12-02|@")},
        {QStringLiteral("B5"), QStringLiteral("적금|@")},
        {QStringLiteral("C5"), QStringLiteral("1234.5|") + decimal},
        {QStringLiteral("B6"), QStringLiteral("점|@")},
        {QStringLiteral("C6"), QStringLiteral("0|") + integer},
        {QStringLiteral("D6"), QStringLiteral("12000|") + integer},
    };
    EXPECT_EQ(ReadCells(path), expected);
    // A formula would be an f element. The comparison above has already shown that the sheet can
    // be read, so this does not pass merely because unzip gave nothing.
    EXPECT_FALSE(Member(path, QStringLiteral("xl/worksheets/sheet1.xml")).contains("<f>"));

    const QMap<int, double> widths = ColumnWidths(path);
    // Checked first because looking up a missing key in the map would give 0 and hide that a
    // column has no width.
    ASSERT_EQ(widths.size(), 4);
    // Cut to the whole part, so a fraction in the stored width does not matter.
    EXPECT_EQ(static_cast<int>(widths[1]), 15);
    EXPECT_EQ(static_cast<int>(widths[3]), 10);
    // The key -1 widens the amount columns.
    const QMap<int, int> wide{{2, 0}, {-1, 0}};
    // Goes over the file written before. Column 3 then has width 15 instead of 10 for the same
    // list, which leaves the key -1 as the cause.
    ASSERT_TRUE(WriteListWorkbook(list, QString(), &wide, path, &error));
    EXPECT_EQ(static_cast<int>(ColumnWidths(path)[3]), 15);
}

// A number cell is the double that reads back as the shown digits, never more than four decimals;
// an amount of more digits than a double keeps goes as the list's text.
TEST_F(ListExportTest, WorkbookAmountsKeepTheirDigits)
{
    // The last two have 17 significant digits. 10,999,999,999,999,989 is odd and above 2^53, where
    // doubles are 2 apart, so it falls between two of them. Near 246,913,578,024,690.04 doubles
    // are 0.03125 apart, and the nearest ends in .03125, which would show as .03. Both must
    // therefore stay text, commas included.
    const struct {
        const char* shown;
        const char* cell;  // the number's digits, or the text
        bool number;
    } figures[] = {
        {"16,000,000,000.2", "16000000000.2", true},
        {"9,234,567,890.1235", "9234567890.1235", true},
        {"99,999,999,999.9999", "99999999999.9999", true},
        {"953.493", "953.493", true},
        {"10,999,999,999,999,989", "10,999,999,999,999,989", false},
        {"246,913,578,024,690.04", "246,913,578,024,690.04", false},
    };
    MemoryList list;
    list.InsertColumn(0, QStringLiteral("금액"), IListControl::AlignRight, 80);
    for (const auto& figure : figures)
        list.InsertItem(list.GetItemCount(), QString::fromLatin1(figure.shown));
    // Shown with two decimals by the option, the cell stands for its whole amount.
    list.InsertItem(list.GetItemCount(), QString());
    // The first text is what the list shows, the second the amount behind it. The check at the end
    // expects 1234.5678, so the export must not read the shown 1,234.57.
    list.SetItemAmountText(list.GetItemCount() - 1, 0, QStringLiteral("1,234.57"), QStringLiteral("1234.5678"));
    const QMap<int, int> money{{0, 0}};
    const QString path = HomeFile(QStringLiteral("amounts.xlsx"));
    QString error;
    ASSERT_TRUE(WriteListWorkbook(list, QString(), &money, path, &error)) << error.toStdString();

    const QMap<QString, QString> cells = ReadCells(path);
    for (int i = 0; i < static_cast<int>(std::size(figures)); ++i) {
        SCOPED_TRACE(figures[i].shown);
        // Figure i is in sheet row i + 4. A text cell in an amount column is aligned too, so
        // value, format and alignment make three parts in both cases.
        const QStringList cell = cells.value(QStringLiteral("A%1").arg(i + 4)).split(QLatin1Char('|'));
        ASSERT_EQ(cell.size(), 3);
        if (figures[i].number) {
            EXPECT_EQ(cell[1], QStringLiteral("#,##0.00_ "));
            // Compared through Money, not as text, because a file may spell the same double with
            // more digits, such as 16000000000.200001.
            EXPECT_EQ(Money::FromDouble(cell[0].toDouble())->ToText(), QString::fromLatin1(figures[i].cell));
        } else {
            EXPECT_EQ(cell[0] + QLatin1Char('|') + cell[1], QString::fromLatin1(figures[i].cell) + QStringLiteral("|@"));
        }
    }
    // The row after the six figures, so sheet row 6 + 4 = 10.
    const QStringList kept = cells.value(QStringLiteral("A%1").arg(std::size(figures) + 4)).split(QLatin1Char('|'));
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(Money::FromDouble(kept[0].toDouble())->ToText(), QStringLiteral("1234.5678"));
}

TEST_F(ListExportTest, WorkbookGoesToTheExportFolderUnderAFreshName)
{
    MemoryList list;
    FillSmallList(list);
    ShellRecorder shell;
    // Exported twice with the same title and the same time stamp, so the second file has to find a
    // name of its own and must not replace the first.
    EXPECT_TRUE(ExportListCtrl(&list, QStringLiteral("카드/현금: 12월?"), &amounts));
    EXPECT_TRUE(ExportListCtrl(&list, QStringLiteral("카드/현금: 12월?"), &amounts));
    // Slash, colon and question mark each become an underscore. Of the two before the date, one is
    // the question mark and the other separates title and time.
    const QString first = ExportFolder() + QStringLiteral("/카드_현금_ 12월__20261215_103000.xlsx");
    const QString second = ExportFolder() + QStringLiteral("/카드_현금_ 12월__20261215_103000 (2).xlsx");
    // Each stored file is handed to the shell once, in the order of the exports.
    EXPECT_EQ(shell.urls, (QStringList{QUrl::fromLocalFile(first).toString(), QUrl::fromLocalFile(second).toString()}));
    EXPECT_EQ(ReadCells(second).value(QStringLiteral("C4")), QStringLiteral("1000|#,##0_ |right center"));
}

TEST_F(ListExportTest, FileNamesFromTitles)
{
    // Each part of the date and time but the year has one digit, so a missing leading zero would
    // show: 3:04:05 has to become 030405.
    const QDateTime moment(QDate(2026, 1, 2), QTime(3, 4, 5));
    struct Case {
        const char* title;
        const char* stem;
    };
    // A character not allowed in file names becomes one underscore, so a CR LF pair gives two.
    // Spaces and dots at either end are dropped, and a title with nothing left gets the fallback
    // name.
    for (const Case& c : {Case{"월별 보고서", "월별 보고서_20260102_030405"}, Case{"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j_20260102_030405"},
                          Case{"첫줄\r\n둘째", "첫줄__둘째_20260102_030405"}, Case{" ..숨김. ", "숨김_20260102_030405"},
                          Case{"", "내보내기_20260102_030405"}, Case{"..", "내보내기_20260102_030405"}})
        EXPECT_EQ(ExportFileStem(QString::fromUtf8(c.title), moment), QString::fromUtf8(c.stem)) << c.title;
    // A title of 200 characters is cut to 80; the underscore, date, underscore and time add 1 + 8
    // + 1 + 6 = 16.
    EXPECT_EQ(ExportFileStem(QString(200, QChar(0xAC00)), moment).size(), 80 + 16);
}

TEST_F(ListExportTest, CtrlWritesTheChosenHtmlOrTextFile)
{
    MemoryList list;
    FillSmallList(list);
    const QString title = QStringLiteral("A & \"B\" <C>");
    // Markup in the title and the cells must arrive escaped, or a memo could run as a script when
    // the page opens. Amount cells are aligned right even when empty, their header is not, and the
    // last line has no line break.
    const QByteArray html = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                            "<TR><td>A &amp; &quot;B&quot; &lt;C&gt;</td></TR>\r\n"
                            "<Table width=100% border=1 cellspacing=0 cellpadding=4><TR><td>날짜</td><td>내용</td><td>금액</td></TR>\r\n"
                            "<TR><td>2026-12-01</td><td>&lt;script&gt;alert(1)&lt;/script&gt;</td><td align=right>1,000</td></TR>\r\n"
                            "<TR><td>2026-12-02</td><td>&nbsp;</td><td align=right>&nbsp;</td></TR>\r\n"
                            "</Table>";
    // A tab follows each cell, the last one of a line too, and the title counts as a line with one
    // cell.
    const QByteArray text = "A & \"B\" <C>\t\r\n"
                            "날짜\t내용\t금액\t\r\n"
                            "2026-12-01\t<script>alert(1)</script>\t1,000\t\r\n"
                            "2026-12-02\t\t\t\r\n";
    struct Case {
        int answer;
        const char* name;
        const char* suffix;
        QByteArray content;
    };
    ctrl = true;
    for (const Case& c : {Case{Mb::IdYes, "list.htm", "htm", html}, Case{Mb::IdNo, "list.txt", "txt", text}}) {
        const QString path = HomeFile(QString::fromLatin1(c.name));
        // The recorders live for one pass, so the counts and texts below belong to this answer
        // alone.
        MessageBoxRecorder messages;
        messages.QueueAnswer(c.answer);
        FileDialogRecorder files;
        files.QueueAnswer(path);
        ShellRecorder shell;
        EXPECT_TRUE(ExportListCtrl(&list, title, &amounts));
        EXPECT_EQ(messages.Texts(), QStringList{kQuestion});
        ASSERT_EQ(files.requests.size(), 1);
        EXPECT_EQ(files.requests[0].mode, FileDialogs::Mode::Save);
        EXPECT_EQ(files.requests[0].defaultSuffix, QString::fromLatin1(c.suffix));
        EXPECT_EQ(FileBytes(path), c.content) << c.name;
        EXPECT_EQ(shell.urls, QStringList{QUrl::fromLocalFile(path).toString()});
    }
    // Ctrl never writes a workbook.
    EXPECT_FALSE(QDir(ExportFolder()).exists());
}

// Both answers of the question write a file: closed without one (Esc, the title bar), it writes none.
TEST_F(ListExportTest, ClosingTheQuestionExportsNothing)
{
    MemoryList list;
    FillSmallList(list);
    ctrl = true;
    MessageBoxRecorder messages;
    messages.QueueAnswer(Mb::IdCancel);
    FileDialogRecorder files;
    ShellRecorder shell;
    EXPECT_FALSE(ExportListCtrl(&list, QStringLiteral("목록"), &amounts));
    EXPECT_EQ(messages.Texts(), QStringList{kQuestion});
    EXPECT_TRUE(files.requests.isEmpty()) << "no save dialog";
    EXPECT_TRUE(shell.urls.isEmpty());
    // Cancelling must not fall back to the workbook; the folder is not even made.
    EXPECT_FALSE(QDir(ExportFolder()).exists());
}

TEST_F(ListExportTest, FileNotChosenOrNotWritable)
{
    MemoryList list;
    FillSmallList(list);
    ctrl = true;
    // Made outside the block, so it covers both failures: neither may open a file.
    ShellRecorder shell;
    {
        MessageBoxRecorder messages;
        messages.QueueAnswer(Mb::IdNo);
        FileDialogRecorder files;
        // An empty path is a save dialog closed without a choice. That is no error, so the
        // question stays the only message.
        files.QueueAnswer(QString());
        EXPECT_FALSE(ExportListCtrl(&list, QStringLiteral("목록"), nullptr));
        EXPECT_EQ(messages.Texts().size(), 1);
    }
    // The folder does not exist, so the file cannot be opened for writing.
    const QString path = HomeFile(QStringLiteral("없는 폴더/list.txt"));
    MessageBoxRecorder messages;
    messages.QueueAnswer(Mb::IdNo);
    FileDialogRecorder files;
    files.QueueAnswer(path);
    EXPECT_FALSE(ExportListCtrl(&list, QStringLiteral("목록"), nullptr));
    // The question and then the error. Only the error's start with the path is compared, which
    // leaves the wording of the cause open.
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Last().startsWith(QStringLiteral("다음 파일을 저장하지 못했습니다.\n") + path)) << messages.Last().toStdString();
    EXPECT_TRUE(shell.urls.isEmpty());
}

TEST_F(ListExportTest, WorkbookThatCannotBeWrittenSaysWhyAndAsksNothing)
{
    // A file where the export folder should be.
    QFile blocker(ExportFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MemoryList list;
    FillSmallList(list);
    MessageBoxRecorder messages;
    ShellRecorder shell;
    // Ctrl is not held, so no question comes first and the error is the only message. It names the
    // folder, as that is what could not be made.
    EXPECT_FALSE(ExportListCtrl(&list, QStringLiteral("목록"), &amounts));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n같은 이름의 파일이 있습니다.").arg(ExportFolder())});
    EXPECT_TRUE(shell.urls.isEmpty());
}

// On a full disk the workbook and the text file are named with the cause in words, and nothing
// is left: neither a part of the workbook nor a changed text file.
TEST_F(ListExportTest, FullDiskIsNamedAndLeavesNoPartialFile)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    MemoryList list;
    FillSmallList(list);
    const QString text = HomeFile(QStringLiteral("list.txt"));
    // The text export is pointed at a file that already exists, to show that a failure keeps its
    // old contents.
    ASSERT_TRUE(WriteFileBytes(text, "old list"));
    // Made while there is room: a full disk may refuse even a folder.
    ASSERT_TRUE(QDir().mkpath(ExportFolder()));
    const QString workbook = ExportFolder() + QStringLiteral("/목록_20261215_103000.xlsx");
    struct Case {
        bool ctrl;
        QString path;
    };
    for (const Case& c : {Case{false, workbook}, Case{true, text}}) {
        // Sets the fixture's flag from the case's field of the same name, once for each kind of
        // file.
        ctrl = c.ctrl;
        MessageBoxRecorder messages;
        FileDialogRecorder files;
        if (c.ctrl) {
            messages.QueueAnswer(Mb::IdNo);
            files.QueueAnswer(text);
        }
        ShellRecorder shell;
        disk.LeaveFree(16);
        EXPECT_FALSE(ExportListCtrl(&list, QStringLiteral("목록"), &amounts));
        // Room is given back as soon as the export returns, so that the checks and the next case
        // do not run on a full disk.
        disk.Unfill();
        // The last message is taken because the text case has recorded the question before it.
        EXPECT_EQ(messages.Last(), QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n디스크 공간이 부족합니다.").arg(c.path));
        EXPECT_TRUE(shell.urls.isEmpty());
    }
    EXPECT_TRUE(QDir(ExportFolder()).isEmpty());
    EXPECT_EQ(FileBytes(text), QByteArray("old list"));
}

// Tabs and line breaks inside a cell would move the cells after it; a cell that a spreadsheet
// would run as a formula is kept as text; amounts, and numbers in any column (a negative share, a
// signed sum), as they are.
TEST_F(ListExportTest, TextExportKeepsItsColumnsAndRunsNothing)
{
    MemoryList list;
    list.InsertColumn(0, QStringLiteral("내용"), IListControl::AlignLeft, 120);
    list.InsertColumn(1, QStringLiteral("금액"), IListControl::AlignRight, 80);
    list.InsertColumn(2, QStringLiteral("메모"), IListControl::AlignLeft, 80);
    // The first three are the cells as the list holds them; line is what the file must hold for
    // them, without its line break.
    struct Row {
        const char* memo;
        const char* amount;
        const char* note;
        const char* line;
    };
    // A cell that begins with =, +, - or @ gets an apostrophe unless it is a plain number, which
    // may have a sign, commas, decimals and a percent sign right after it. So -1.8% stays, while
    // -1.8 % with a space, +1e5 and a lone minus are marked, and x=1 is left alone because its
    // sign is not first. A tab, CR or LF becomes one space each, so CR LF gives two.
    const Row rows[] = {
        {"점심\t식당", "-12,000", "a\r\nb", "점심 식당\t-12,000\ta  b\t"},
        {"=1+2", "+5", "+82 10", "'=1+2\t+5\t'+82 10\t"},
        {"-환불", "1,000", "@sum", "'-환불\t1,000\t'@sum\t"},
        {"줄\n바꿈", "", "x=1", "줄 바꿈\t\tx=1\t"},
        {"-1.8%", "-0.5", "+12.5%", "-1.8%\t-0.5\t+12.5%\t"},
        {"-1,234,000", "", "-7", "-1,234,000\t\t-7\t"},
        {"-1.8%+A1", "", "-", "'-1.8%+A1\t\t'-\t"},
        {"=-1.8%", "", "+1e5", "'=-1.8%\t\t'+1e5\t"},
        {"-1.8 %", "", "@1", "'-1.8 %\t\t'@1\t"},
    };
    // The title is guarded like a cell: it begins with an equals sign and gets the apostrophe too.
    QByteArray expected = "'=제목\t\r\n내용\t금액\t메모\t\r\n";
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        list.InsertItem(r, QString::fromUtf8(rows[r].memo));
        list.SetItemText(r, 1, QString::fromUtf8(rows[r].amount));
        list.SetItemText(r, 2, QString::fromUtf8(rows[r].note));
        expected += QByteArray(rows[r].line) + "\r\n";
    }
    ctrl = true;
    const QString path = HomeFile(QStringLiteral("list.txt"));
    MessageBoxRecorder messages;
    messages.QueueAnswer(Mb::IdNo);
    FileDialogRecorder files;
    files.QueueAnswer(path);
    ShellRecorder shell;
    const QMap<int, int> money{{1, 0}};
    ASSERT_TRUE(ExportListCtrl(&list, QStringLiteral("=제목"), &money));
    // The tab count below leaves out the title line, which has one tab, and the empty piece after
    // the last line break. That leaves the header and the nine rows, with three tabs each.
    const QByteArray bytes = FileBytes(path);
    EXPECT_EQ(bytes, expected);
    // Every line splits into the same columns.
    for (const QByteArray& line : bytes.split('\n').mid(1, static_cast<qsizetype>(std::size(rows)) + 1))
        EXPECT_EQ(line.count('\t'), 3) << line.constData();
}

// Nothing of an export is built in the temporary folder: with that full, the workbook and the text
// file are stored all the same.
TEST_F(ListExportTest, AFullTemporaryFolderStopsNoExport)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    disk.ServeAsTemporaryFolder();
    disk.LeaveFree(16);
    MemoryList list;
    FillSmallList(list);
    // One recorder for both exports, so the last check also sees the order in which the files were
    // opened.
    ShellRecorder shell;
    ASSERT_TRUE(ExportListCtrl(&list, QStringLiteral("목록"), &amounts));
    const QString workbook = ExportFolder() + QStringLiteral("/목록_20261215_103000.xlsx");
    EXPECT_EQ(ReadCells(workbook).value(QStringLiteral("B4")), QStringLiteral("<script>alert(1)</script>|@"));

    ctrl = true;
    const QString text = HomeFile(QStringLiteral("list.txt"));
    MessageBoxRecorder messages;
    messages.QueueAnswer(Mb::IdNo);
    FileDialogRecorder files;
    files.QueueAnswer(text);
    ASSERT_TRUE(ExportListCtrl(&list, QStringLiteral("목록"), &amounts));
    // The start is enough here, as the whole text is compared in another test.
    EXPECT_TRUE(FileBytes(text).startsWith("목록\t\r\n날짜\t"));
    EXPECT_EQ(shell.urls, (QStringList{QUrl::fromLocalFile(workbook).toString(), QUrl::fromLocalFile(text).toString()}));
}

// A disk that runs full while the workbook is made: the library does not see the writes of its own
// temporary files fail and packs what it reads back of them, cut short. Whatever room is left, a
// workbook is stored whole, or not at all and the user is told.
TEST_F(ListExportTest, AWorkbookCutShortByAFullDiskIsNeverStored)
{
    FullDisk disk;
    // The seam cannot fail the library's own writes.
    if (!disk.Real())
        GTEST_SKIP() << "needs a disk that really runs full";
    MemoryList list;
    FillList(list, 3000);
    ASSERT_TRUE(QDir().mkpath(ExportFolder()));
    const QString workbook = ExportFolder() + QStringLiteral("/목록_20261215_103000.xlsx");
    int refused = 0;
    // Tries 24 amounts of room, from 4096 to 98304 in steps of 4096, so that the disk runs full at
    // different moments of the export.
    for (qint64 free = 4 << 10; free <= 96 << 10; free += 4 << 10) {
        SCOPED_TRACE(free);
        MessageBoxRecorder messages;
        ShellRecorder shell;
        disk.LeaveFree(free);
        const bool stored = ExportListCtrl(&list, QStringLiteral("목록"), &amounts);
        disk.Unfill();
        if (stored) {
            // List row 2999 is sheet row 3003. As the last row it is the first to be lost when the
            // sheet is cut short.
            EXPECT_EQ(ReadCells(workbook).value(QStringLiteral("B3003")), Memo(2999) + QStringLiteral("|@")) << "the last row";
            // If the file stayed, the next round would store under a name with (2) and the checks
            // would look at the old workbook.
            ASSERT_TRUE(QFile::remove(workbook));
        } else {
            ++refused;
            EXPECT_TRUE(messages.Last().startsWith(QStringLiteral("다음 파일을 저장하지 못했습니다.\n") + workbook)) << messages.Last().toStdString();
            EXPECT_TRUE(QDir(ExportFolder()).isEmpty());
        }
    }
    // Without a single refusal the disk never ran full, and the rounds above would have proved
    // nothing.
    EXPECT_GT(refused, 0);
}
}
