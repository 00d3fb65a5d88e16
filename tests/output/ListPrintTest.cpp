#include "output/CBitmapPrint.h"
#include "output/CListCtrlPrint.h"
#include "output/CListPrintSetup.h"
#include "output/CPrintStatus.h"
#include "output/CViewPrintPreview.h"
#include "tests/output/OutputFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/PrintDialogRecorder.h"
#include "tests/support/gui/RecordingPage.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

namespace {
// The job's first page drawn on the recording page.
void DrawFirstPage(CListCtrlPrint& job, RecordingPage& page)
{
    CPrintInfo info;
    info.m_rectDraw = page.Rect();
    job.OnBeginPrinting(page, info);
    info.m_nCurPage = 1;
    QPainter painter(&page);
    job.OnPrint(painter, info);
}

class ListPrintTest : public OutputTest
{
protected:
    // How many rows the A4 PDF page holds for the fixture's list.
    static int RowsPerPdfPage()
    {
        MemoryList one;
        FillList(one, 1);
        CListCtrlPrint probe(&one);
        CPrintInfo info;
        info.m_rectDraw = QRect(0, 0, AppPrinter().width(), AppPrinter().height());
        probe.OnBeginPrinting(AppPrinter(), info);
        return probe.RowsPerPage();
    }

    // The preview of a one-colour picture, the printer chosen.
    static QPointer<CViewPrintPreview> OpenBitmapPreview(PrintDialogRecorder& dialogs)
    {
        QImage chart(600, 400, QImage::Format_RGB32);
        chart.fill(Qt::darkRed);
        dialogs.QueueOk();
        return CBitmapPrint::PreviewBitmap(chart)->PreviewWindow();
    }

    const QString pdf = HomeFile(QStringLiteral("list.pdf"));
};

TEST_F(ListPrintTest, PrintsWholePagesWithPageNumbersHeaderAndFooter)
{
    const int perPage = RowsPerPdfPage();
    ASSERT_GT(perPage, 10);
    struct Case {
        int rows;
        int pages;
    };
    for (const Case c : {Case{2 * perPage + perPage / 2, 3}, Case{2 * perPage, 2}, Case{1, 1}}) {
        MemoryList list;
        FillList(list, c.rows);
        PrintDialogRecorder dialogs;
        dialogs.QueuePdf(pdf);
        PrintList(nullptr, &list);
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), c.pages) << c.rows << " rows";
        for (int p = 0; p < c.pages; ++p) {
            const QString& text = pages[p];
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(PageHas(text, QStringLiteral("페이지 %1 / %2").arg(p + 1).arg(c.pages)));
            EXPECT_TRUE(PageHas(text, QStringLiteral("This is the header of the file")));
            EXPECT_TRUE(PageHas(text, QStringLiteral("페니웰이 인쇄함 (2026/12/15 10:30)")));
            EXPECT_TRUE(PageHas(text, QStringLiteral("금액")));
            // The page's first and last rows, and not the next page's first.
            EXPECT_TRUE(PageHas(text, Memo(p * perPage)));
            EXPECT_TRUE(PageHas(text, Memo(std::min((p + 1) * perPage, c.rows) - 1)));
            EXPECT_FALSE(PageHas(text, Memo((p + 1) * perPage)));
        }
        ASSERT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Requests()[0].kind, PrintDialog::Kind::Print);
        EXPECT_TRUE(mainWindow.isEnabled());
    }
}

TEST_F(ListPrintTest, PageRangeIsClampedToTheList)
{
    const int perPage = RowsPerPdfPage();
    MemoryList list;
    FillList(list, 2 * perPage + 1);
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf, 2, 9);
    PrintList(nullptr, &list);
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(PageHas(pages[0], QStringLiteral("페이지 2 / 3")));
    EXPECT_TRUE(PageHas(pages[1], Memo(2 * perPage)));
}

TEST_F(ListPrintTest, LastPageKeepsTheRuledGrid)
{
    // Rendered at 150 dpi: count the horizontal rules crossing the first column just right of
    // its left border. A full page and the last, half-empty page have the same grid.
    MemoryList list;
    FillList(list, 200);
    CListCtrlPrint job(&list);
    auto render = [&job](int page) {
        QImage image(1240, 1754, QImage::Format_RGB32);
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        image.fill(Qt::white);
        CPrintInfo info;
        info.m_rectDraw = image.rect();
        job.OnBeginPrinting(image, info);
        info.m_nCurPage = page;
        QPainter painter(&image);
        job.OnPrint(painter, info);
        return image;
    };
    auto rules = [](const QImage& image) {
        const int x = MillimetresToDevice(10, 150) + 1;
        int count = 0;
        bool dark = false;
        for (int y = 0; y < image.height(); ++y) {
            const bool now = qGray(image.pixel(x, y)) < 128;
            count += now && !dark;
            dark = now;
        }
        return count;
    };
    const QImage first = render(1);
    ASSERT_GT(job.PageCount(), 1);
    ASSERT_GT(job.PageCount() * job.RowsPerPage() - 200, job.RowsPerPage() / 4) << "the last page should be mostly empty";
    const QImage last = render(job.PageCount());
    // Title row frame (top, bottom), one rule per row slot, the closing line.
    EXPECT_GE(rules(first), job.RowsPerPage() + 1);
    EXPECT_EQ(rules(last), rules(first));
}

// Presses the progress window's cancel button once page 1 is drawn.
class CancellingPrint : public CListCtrlPrint
{
public:
    using CListCtrlPrint::CListCtrlPrint;

    void OnPrint(QPainter& painter, CPrintInfo& info) override
    {
        CListCtrlPrint::OnPrint(painter, info);
        printed << info.m_nCurPage;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* status = qobject_cast<CPrintStatus*>(window); status && status->isVisible()) {
                EXPECT_EQ(Child<QLabel>(*status, "percentLabel")->text(), QStringLiteral("33 %"));
                ClickButton(*status, "cancelButton");
            }
        }
    }

    QList<int> printed;
};

TEST_F(ListPrintTest, CancelAfterPageOneStopsTheJob)
{
    const int perPage = RowsPerPdfPage();
    MemoryList list;
    FillList(list, 3 * perPage);
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    CancellingPrint job(&list);
    job.PrintNoSetup();
    EXPECT_EQ(job.printed, QList<int>{1});
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(ListPrintTest, NothingPrintedWithoutRowsColumnWidthsOrConsent)
{
    MemoryList empty;
    FillList(empty, 0);
    MemoryList zeroWidths;
    FillList(zeroWidths, 5);
    for (MemoryList::Column& column : zeroWidths.columns)
        column.width = 0;
    {
        // No print dialog either: the recorder has no answer for one.
        PrintDialogRecorder dialogs;
        PrintList(nullptr, &empty);
        PrintList(nullptr, &zeroWidths);
        EXPECT_TRUE(dialogs.Requests().isEmpty());
    }
    MemoryList list;
    FillList(list, 5);
    PrintDialogRecorder dialogs;
    dialogs.QueueCancel();
    PrintList(nullptr, &list);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ListPrintTest, PdfFileThatCannotBeMadeIsReported)
{
    MemoryList list;
    FillList(list, 5);
    PrintDialogRecorder dialogs;
    const QString path = HomeFile(QStringLiteral("no such folder/list.pdf"));
    dialogs.QueuePdf(path);
    MessageBoxRecorder messages;
    PrintList(nullptr, &list);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n폴더가 없습니다.").arg(path)});
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(ListPrintTest, BitmapPrintsOnOnePage)
{
    QImage chart(600, 400, QImage::Format_RGB32);
    chart.fill(Qt::darkBlue);
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    CBitmapPrint::PrintBitmap(chart);
    EXPECT_EQ(PdfPages(pdf).size(), 1);

    // An empty picture: no dialog, no page.
    QFile::remove(pdf);
    CBitmapPrint::PrintBitmap(QImage());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ListPrintTest, PreviewStandsInForTheMainWindowUntilClosed)
{
    QImage chart(600, 400, QImage::Format_RGB32);
    chart.fill(Qt::darkGreen);
    PrintDialogRecorder dialogs;
    dialogs.QueueOk();
    CBitmapPrint* job = CBitmapPrint::PreviewBitmap(chart);
    ASSERT_TRUE(job);
    QPointer<CViewPrintPreview> first = job->PreviewWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(dialogs.Requests().constLast().kind, PrintDialog::Kind::Setup);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("페니웰 인쇄 미리보기"));
    EXPECT_FALSE(mainWindow.isVisible());

    // A second preview replaces the first, job and all.
    dialogs.QueueOk();
    QPointer<CViewPrintPreview> second = CBitmapPrint::PreviewBitmap(chart)->PreviewWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(mainWindow.isVisible());

    // Closing prints nothing and brings the main window back.
    ClickButton(*second, "closeButton");
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ListPrintTest, EscClosesThePreview)
{
    PrintDialogRecorder dialogs;
    QPointer<CViewPrintPreview> preview = OpenBitmapPreview(dialogs);
    ASSERT_TRUE(preview);
    // The key reaches the pages first, as it does where the user looks.
    QTest::keyClick(Child<QWidget>(*preview, "previewPages"), Qt::Key_Escape);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ListPrintTest, PreviewPrintButtonPrintsWhatWasPreviewed)
{
    PrintDialogRecorder dialogs;
    QPointer<CViewPrintPreview> preview = OpenBitmapPreview(dialogs);
    ASSERT_TRUE(preview);
    dialogs.QueuePdf(pdf);
    ClickButton(*preview, "printButton");
    EXPECT_EQ(dialogs.Requests().constLast().kind, PrintDialog::Kind::Print);
    EXPECT_EQ(PdfPages(pdf).size(), 1);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }));
}

// The monthly reports' shape: a date, an item, twelve months and a sum in columns that hold 9
// digits and more only in a smaller size. Dates and amounts print whole, in a smaller size where
// needed, and the item gives them the room: it alone may be cut short. Amounts too long for the
// page are cut at the smallest size too, and the item still shows where it was cut.
TEST_F(ListPrintTest, CellsAreDrawnWholeSmallerOrElidedInsideTheirBox)
{
    const auto oneRow = [](MemoryList& list, const QStringList& row) {
        list.InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, 80);
        list.InsertColumn(1, QStringLiteral("항목"), IListControl::AlignLeft, 100);
        for (int month = 1; month <= 12; ++month)
            list.InsertColumn(month + 1, QStringLiteral("%1월").arg(month), IListControl::AlignRight, 60);
        list.InsertColumn(14, QStringLiteral("합계"), IListControl::AlignRight, 80);
        list.InsertItem(0, row[0]);
        for (int c = 1; c < row.size(); ++c)
            list.SetItemText(0, c, row[c]);
    };
    const QStringList row = QStringLiteral("2026-03-28|급여(3월분 기본급과 성과급, 교통비 포함)|1,131,200|0|-12,345|0|912,000|123,456,789|5|"
                                           "-1,000,000|0|1,234,567|10.5%|0|134,567,890")
                                .split(QLatin1Char('|'));
    const QStringList tooLong = QStringLiteral("2026-03-28|급여|1,131,200|1,100,900|-12,345,678|0|912,000|123,456,789,012|5|-1,000,000|"
                                               "99,999,999|1,234,567|10,500|8,800,000|1,234,567,890")
                                    .split(QLatin1Char('|'));
    constexpr int kItem = 1;
    MemoryList list;
    oneRow(list, row);
    MemoryList tooLongList;
    oneRow(tooLongList, tooLong);

    struct Case {
        int points;
        int marginMM;
    };
    for (const bool fits : {true, false}) {
        const QStringList& texts = fits ? row : tooLong;
        for (const Case c : {Case{8, 10}, Case{8, 25}, Case{10, 10}, Case{10, 25}, Case{12, 10}, Case{12, 25}}) {
            SCOPED_TRACE(testing::Message() << texts.join(QLatin1Char(' ')).toStdString() << ", " << c.points << " pt, " << c.marginMM << " mm");
            CListCtrlPrint job(fits ? &list : &tooLongList);
            ListPrintSettings values = job.Values();
            values.listSize = c.points;
            values.margins.left = values.margins.right = c.marginMM;
            job.SetValues(values);
            RecordingPage page;
            DrawFirstPage(job, page);
            const QList<RecordingPage::Cell> cells = page.Rows().value(0);
            ASSERT_EQ(cells.size(), texts.size());
            for (int column = 0; column < texts.size(); ++column) {
                const RecordingPage::Cell& cell = cells[column];
                ASSERT_FALSE(cell.runs.isEmpty()) << texts[column].toStdString();
                const QString text = cell.Joined();
                const RecordingPage::Text& first = cell.runs.first();
                SCOPED_TRACE(texts[column].toStdString() + " drawn as " + text.toStdString() + " at " + std::to_string(first.font.pointSizeF()) + " pt");
                EXPECT_GE(first.left, cell.left);
                EXPECT_LE(cell.runs.last().right, cell.right);
                EXPECT_GE(first.font.pointSizeF(), c.points * kSmallestCellFont - 0.05);
                EXPECT_LE(first.font.pointSizeF(), c.points);
                if (fits && column != kItem) {
                    EXPECT_EQ(text, texts[column]);
                } else if (text != texts[column]) {
                    // Cut short only at the smallest size, where the whole text is wider than its
                    // cell less the gaps kept beside the rules.
                    ASSERT_TRUE(text.endsWith(QChar(0x2026)));
                    EXPECT_TRUE(texts[column].startsWith(text.chopped(1)));
                    EXPECT_NEAR(first.font.pointSizeF(), c.points * kSmallestCellFont, 0.1);
                    EXPECT_GT(QFontMetricsF(first.font, &page).horizontalAdvance(texts[column]), cell.right - cell.left - 2 * DeviceUnits(8, 600));
                }
            }
            // The sum's room came from the item.
            if (fits && c.points == 12) {
                EXPECT_NE(cells[kItem].Joined(), row[kItem]);
            }
        }
    }

    // The PDF page draws them through its own glyph runs, in the same sizes and cut the same way.
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    PrintList(nullptr, &list);
    const QString page = PdfPages(pdf).value(0);
    for (const QString& whole : {row[0], row[2], row[4], row[7], row[12], row[14]})
        EXPECT_TRUE(PageHas(page, whole)) << whole.toStdString() << " in " << page.toStdString();
    EXPECT_TRUE(PageHas(page, QStringLiteral("급여("))) << page.toStdString();
    EXPECT_FALSE(PageHas(page, row[kItem])) << page.toStdString();
}

TEST_F(ListPrintTest, PdfOnAFullDiskLeavesTheFileAsItWasAndSaysWhy)
{
    FullDisk disk;
    SCOPED_TRACE(disk.Kind());
    const QString path = HomeFile(QStringLiteral("list.pdf"));
    ASSERT_TRUE(WriteFileBytes(path, "%PDF-1.4 printed before"));
    MemoryList list;
    FillList(list, 200);
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(path);
    MessageBoxRecorder messages;
    disk.LeaveFree(4096);
    PrintList(nullptr, &list);
    disk.Unfill();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n디스크 공간이 부족합니다.").arg(path)});
    EXPECT_EQ(FileBytes(path), QByteArray("%PDF-1.4 printed before"));
    EXPECT_EQ(QDir(disk.Home()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.pdf")});
    EXPECT_TRUE(mainWindow.isEnabled());

    // With room the same print replaces it.
    dialogs.QueuePdf(path);
    PrintList(nullptr, &list);
    EXPECT_TRUE(PageHas(PdfPages(path).value(0), Memo(0)));
}

// A header or footer taller than the page leaves no room for a row: printing and the preview
// are refused.
TEST_F(ListPrintTest, HeaderOrFooterThatLeavesNoRoomIsRefused)
{
    QString tall;
    for (int line = 1; line <= 200; ++line)
        tall += QStringLiteral("머리글 %1\r\n").arg(line);
    MemoryList list;
    FillList(list, 30);
    const QString refused = QStringLiteral("머리글이나 바닥글이 너무 길어서 내용을 인쇄할 공간이 없습니다.");
    for (const bool header : {true, false}) {
        ListPrintSettings values;
        (header ? values.pageHead : values.pageFooter) = tall;
        SaveListPrintSettings(values);
        MessageBoxRecorder messages;
        PrintDialogRecorder dialogs;
        dialogs.QueuePdf(pdf);
        PrintList(nullptr, &list);
        EXPECT_EQ(messages.Texts(), QStringList{refused}) << header;
        EXPECT_FALSE(QFile::exists(pdf));

        messages.Clear();
        WhenModal<CListPrintSetup>([](CListPrintSetup& dialog) { ClickButton(dialog, "previewButton"); });
        EXPECT_EQ(PrintListWithSetup(nullptr, &list, header ? tall : QString()), nullptr);
        EXPECT_EQ(messages.Texts(), QStringList{refused}) << header;
        EXPECT_EQ(CViewPrintPreview::Current(), nullptr);
        EXPECT_TRUE(mainWindow.isVisible());
    }
}
}

namespace {
// The reports the list pages print, as their builders make them.
struct ReportShape {
    const char* name;
    // The list of the report.
    void (*fill)(MemoryList& list);
    int marginMM;
    // Whether every date and amount fits whole beside the names' first characters.
    bool amountsWhole;
};

void PrintTo(const ReportShape& shape, std::ostream* out)
{
    *out << shape.name;
}

// A monthly sum of a household: up to 7 digits in the first half of the year, up to 8 in the second.
QString MonthAmount(int row, int month)
{
    return QLocale(QLocale::English).toString((row + 1) * 1234567LL * (month > 6 ? 2 : 1) + month * 1000LL);
}

void FillMonths(MemoryList& list, const QString& title, const QStringList& names)
{
    list.InsertColumn(0, title, IListControl::AlignLeft, 150);
    for (int month = 1; month <= 12; ++month)
        list.InsertColumn(month, QStringLiteral("%1월").arg(month), IListControl::AlignRight, 70);
    for (int row = 0; row < names.size(); ++row) {
        list.InsertItem(row, names[row]);
        for (int month = 1; month <= 12; ++month)
            list.SetItemText(row, month, MonthAmount(row, month));
    }
}

void MonthlyByMajor(MemoryList& list)
{
    FillMonths(list, QStringLiteral("분류"),
               {QStringLiteral("식비"), QStringLiteral("주거/통신"), QStringLiteral("교통/차량"), QStringLiteral("문화생활"), QStringLiteral("경조사/회비"),
                QStringLiteral("건강/의료"), QStringLiteral("교육/육아"), QStringLiteral("세금/이자")});
}

void MonthlyByAttribute(MemoryList& list)
{
    FillMonths(list, QStringLiteral("속성"),
               {QStringLiteral("수입"), QStringLiteral("지출"), QStringLiteral(" > 단순지출"), QStringLiteral(" > 고정지출"), QStringLiteral(" > 저축/투자"),
                QStringLiteral(" > 실수지출"), QStringLiteral(" > 1회성지출"), QStringLiteral(" * 전체-고정지출"), QStringLiteral(" * 전체-고정-저축/투자"),
                QStringLiteral(" * 카드지출"), QStringLiteral("투자이체")});
}

void MonthlyByMajorWithANameOfDigits(MemoryList& list)
{
    FillMonths(list, QStringLiteral("분류"),
               {QStringLiteral("식비"), QStringLiteral("1004"), QStringLiteral("주거/통신"), QStringLiteral("교통/차량"), QStringLiteral("경조사/회비"),
                QStringLiteral("건강/의료")});
}

// A household's income: the same salary every month, a bonus twice a year, two categories unused.
void MonthlyIncomeByMajor(MemoryList& list)
{
    FillMonths(list, QStringLiteral("분류"), {QStringLiteral("급여"), QStringLiteral("상여금"), QStringLiteral("이자수입"), QStringLiteral("기타수입")});
    for (int month = 1; month <= 12; ++month) {
        list.SetItemText(0, month, QStringLiteral("7,350,000"));
        list.SetItemText(1, month, month % 6 == 0 ? QStringLiteral("3,675,000") : QString());
        list.SetItemText(2, month, QString());
        list.SetItemText(3, month, QString());
    }
}

void Budget(MemoryList& list)
{
    list.InsertColumn(0, QStringLiteral("항목"), IListControl::AlignLeft, 150);
    const QStringList months = {QStringLiteral("2026년 9월 결산"), QStringLiteral("2026년 10월 결산"), QStringLiteral("2026년 11월 결산"),
                                QStringLiteral("2026년 12월 예산"), QStringLiteral("2026년 12월 결산")};
    for (int column = 1; column <= 5; ++column)
        list.InsertColumn(column, months[column - 1], IListControl::AlignRight, 110);
    list.InsertColumn(6, QStringLiteral("잔액"), IListControl::AlignRight, 80);
    list.InsertColumn(7, QStringLiteral("퍼센트"), IListControl::AlignRight, 80);
    const QStringList names = {QStringLiteral("식비"), QStringLiteral("주거/통신"), QStringLiteral("[지출합계]"), QStringLiteral("[수입-지출]"),
                               QStringLiteral("[수입-지출-저축,투자이체]")};
    for (int row = 0; row < names.size(); ++row) {
        list.InsertItem(row, names[row]);
        // October has no sums.
        for (int column = 1; column <= 5; ++column)
            list.SetItemText(row, column, column == 2 ? QString() : MonthAmount(row, column));
        list.SetItemText(row, 6, QStringLiteral("-123,456"));
        list.SetItemText(row, 7, QStringLiteral("95.2%"));
    }
}

// The text up to its fourth letter or digit.
QString FirstCharacters(const QString& text)
{
    int letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        letters += text[i].isLetterOrNumber() ? 1 : 0;
        if (letters == 4)
            return text.left(i + 1);
    }
    return text;
}

// The room a text needs to print whole at the smallest size, as the printout measures it: the
// advances of its characters and the gaps beside the rules.
int WholeRoom(const QFontMetricsF& smallest, const QString& text)
{
    qreal width = 0;
    for (const QChar c : text)
        width += smallest.horizontalAdvance(QString(c));
    return static_cast<int>(std::ceil(width)) + 2 * DeviceUnits(8, 600);
}

// The most amounts that columns keep whole in room, each column as wide as its floor or as one of
// its amounts, tried every way.
qsizetype MostWholeIn(const QList<int>& floors, const QList<QList<int>>& amounts, int room, qsizetype from = 0)
{
    if (from == floors.size())
        return 0;
    int othersFloors = 0;
    for (qsizetype c = from + 1; c < floors.size(); ++c)
        othersFloors += floors[c];
    QList<int> widths = QList<int>{floors[from]} + amounts[from];
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    qsizetype most = 0;
    for (const int width : std::as_const(widths)) {
        if (width < floors[from] || width + othersFloors > room)
            continue;
        const auto whole = std::count_if(amounts[from].cbegin(), amounts[from].cend(), [width](int need) { return need <= width; });
        most = std::max(most, whole + MostWholeIn(floors, amounts, room - width, from + 1));
    }
    return most;
}

class PrintedReport : public OutputTest, public ::testing::WithParamInterface<ReportShape>
{
protected:
    const QString pdf = HomeFile(QStringLiteral("report.pdf"));
};

// At a 12-point list font on A4, the names and titles used to give all their room to the
// amounts: every name printed as "…" and the budget's two titles of the month as "2026년 12월 …".
// Then the amounts were cut alike where most of them fit whole ("7,350,0…" twelve times), and a
// name of digits alone made every other name print as one letter and "…".
TEST_P(PrintedReport, NamesKeepTheirFirstCharactersAndTitlesPrintWhole)
{
    const ReportShape& shape = GetParam();
    MemoryList list;
    shape.fill(list);
    CListCtrlPrint job(&list);
    ListPrintSettings values = job.Values();
    values.listSize = 12;
    values.margins.left = values.margins.right = shape.marginMM;
    job.SetValues(values);
    RecordingPage page;
    DrawFirstPage(job, page);
    // The PDF page draws through glyph runs of its own, in the same sizes and cut the same way, on
    // as much of the paper as the recording page.
    SaveListPrintSettings(values);
    AppPrinter().setFullPage(true);
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    PrintList(nullptr, &list);
    const QString printed = PdfPages(pdf).value(0);
    for (int column = 0; column < list.GetColumnCount(); ++column)
        EXPECT_TRUE(PageHas(printed, list.GetColumnHeading(column))) << list.GetColumnHeading(column).toStdString() << " in " << printed.toStdString();
    for (int row = 0; row < list.GetItemCount(); ++row)
        EXPECT_TRUE(PageHas(printed, FirstCharacters(list.GetItemText(row, 0)).simplified())) << list.GetItemText(row, 0).toStdString() << " in " << printed.toStdString();

    const auto inside = [](const RecordingPage::Cell& cell) {
        return !cell.runs.isEmpty() && cell.runs.first().left >= cell.left && cell.runs.last().right <= cell.right;
    };

    const QList<RecordingPage::Cell> titles = page.Titles();
    ASSERT_EQ(titles.size(), list.GetColumnCount());
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        EXPECT_EQ(titles[column].Joined(), list.GetColumnHeading(column));
        EXPECT_TRUE(inside(titles[column])) << list.GetColumnHeading(column).toStdString();
    }

    const QList<QList<RecordingPage::Cell>> rows = page.Rows();
    ASSERT_GE(rows.size(), list.GetItemCount());
    // Every amount that fits whole beside the names as printed, with every title whole, prints
    // whole; on the PDF page too.
    QFont smallest(values.listFace);
    smallest.setPointSizeF(12 * kSmallestCellFont);
    const QFontMetricsF metrics(smallest, &page);
    QList<int> floors;
    QList<QList<int>> amounts;
    for (int column = 1; column < list.GetColumnCount(); ++column) {
        floors.append(std::max(WholeRoom(metrics, list.GetColumnHeading(column)), WholeRoom(metrics, QString(QChar(0x2026)))));
        amounts.append(QList<int>());
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (!list.GetItemText(row, column).isEmpty())
                amounts.last().append(WholeRoom(metrics, list.GetItemText(row, column)));
        }
    }
    const qsizetype fit = MostWholeIn(floors, amounts, rows[0].last().right - rows[0][1].left);
    QStringList printedWords = printed.split(QLatin1Char(' '));
    qsizetype whole = 0;
    qsizetype wholeInPdf = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        for (int column = 1; column < list.GetColumnCount(); ++column) {
            const QString text = list.GetItemText(row, column);
            whole += !text.isEmpty() && rows[row][column].Joined() == text;
            wholeInPdf += !text.isEmpty() && printedWords.removeOne(text);
        }
    }
    EXPECT_GE(whole, fit);
    EXPECT_EQ(wholeInPdf, whole) << printed.toStdString();

    for (int row = 0; row < list.GetItemCount(); ++row) {
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            const QString text = list.GetItemText(row, column);
            const RecordingPage::Cell& cell = rows[row][column];
            const QString drawn = cell.Joined();
            SCOPED_TRACE(text.toStdString() + " drawn as " + drawn.toStdString());
            if (text.isEmpty())
                continue;
            EXPECT_TRUE(inside(cell));
            if (column == 0) {
                EXPECT_TRUE(drawn == text || (drawn.endsWith(QChar(0x2026)) && drawn.startsWith(FirstCharacters(text)) && text.startsWith(drawn.chopped(1))));
            } else if (shape.amountsWhole) {
                EXPECT_EQ(drawn, text);
            } else if (drawn != text) {
                // An amount is cut only where it does not fit whole at the smallest size.
                EXPECT_TRUE(drawn.endsWith(QChar(0x2026)) && text.startsWith(drawn.chopped(1)));
                const QFont& font = cell.runs.first().font;
                EXPECT_NEAR(font.pointSizeF(), 12 * kSmallestCellFont, 0.1);
                EXPECT_GT(QFontMetricsF(font, &page).horizontalAdvance(text), cell.right - cell.left - 2 * DeviceUnits(8, 600));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AtTwelvePoints, PrintedReport,
                         ::testing::Values(ReportShape{"monthly_by_major_15mm", MonthlyByMajor, 15, true},
                                           ReportShape{"monthly_by_major_20mm", MonthlyByMajor, 20, false},
                                           ReportShape{"monthly_by_major_25mm", MonthlyByMajor, 25, false},
                                           ReportShape{"monthly_by_attribute_20mm", MonthlyByAttribute, 20, false},
                                           ReportShape{"monthly_by_attribute_25mm", MonthlyByAttribute, 25, false},
                                           ReportShape{"monthly_income_by_major_25mm", MonthlyIncomeByMajor, 25, false},
                                           ReportShape{"monthly_by_major_with_a_name_of_digits_25mm", MonthlyByMajorWithANameOfDigits, 25, false},
                                           ReportShape{"budget_20mm", Budget, 20, true},
                                           ReportShape{"budget_25mm", Budget, 25, true}),
                         [](const ::testing::TestParamInfo<ReportShape>& param) { return std::string(param.param.name); });
}
