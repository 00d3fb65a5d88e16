#include "output/CBitmapPrint.h"
#include "output/CListCtrlPrint.h"
#include "output/CPrintStatus.h"
#include "output/CViewPrintPreview.h"
#include "tests/output/OutputFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/PrintDialogRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QPainter>

namespace {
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

TEST_F(ListPrintTest, PrinterThatCannotStartIsReported)
{
    MemoryList list;
    FillList(list, 5);
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(HomeFile(QStringLiteral("no such folder/list.pdf")));
    MessageBoxRecorder messages;
    PrintList(nullptr, &list);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Could not start print job.")});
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
}
