/*
 * Runs a print job from the dialog to the finished output, and draws the same pages for the
 * preview. Print and PrintNoSetup prepare through OnPreparePrinting; DoPrint then measures, plans
 * the pages and calls OnPrint for each. RenderPreview keeps the same order of hooks without
 * dialog, progress or cancelling. CPrintInfo carries the printer, page limits, current page and
 * drawing rectangle between these steps. Output goes to the printer, or for a named PDF file to a
 * writer of its own.
 */
#include "output/CPrinterJob.h"

#include "output/AppPrinter.h"
#include "output/CPrintStatus.h"
#include "output/CViewPrintPreview.h"
#include "platform/CheckedFile.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PrintDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <optional>

namespace {
// Disables the main window for a print run and enables it again however the run ends.
class MainWindowDisabled
{
public:
    explicit MainWindowDisabled(QWidget* window) : m_window(window)
    {
        if (m_window)
            m_window->setEnabled(false);
    }
    ~MainWindowDisabled() { Enable(); }
    MainWindowDisabled(const MainWindowDisabled&) = delete;
    MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

    // May be called early, before a message box for instance; the pointer is then cleared, so the
    // destructor does nothing more.
    void Enable()
    {
        if (m_window)
            m_window->setEnabled(true);
        m_window = nullptr;
    }

private:
    // Events are handled during the run, so the window could be destroyed meanwhile; QPointer then
    // turns null.
    QPointer<QWidget> m_window;
};

// Lets the progress window's cancel button through between pages; false once it was pressed.
bool PrintAbortProc(const CPrintStatus& status)
{
    if (!status.IsCancelled())
        QCoreApplication::processEvents();
    // Asked again, because the click may have been delivered by the processEvents call just above.
    return !status.IsCancelled();
}

QRect DrawRect(const QPaintDevice& device)
{
    return QRect(0, 0, device.width(), device.height());
}

// Qt's PDF engine reports no failed write, so a PDF file is written through a CheckedFile that
// notes every one: it replaces the file only when all went to the disk.
class PdfFileOutput
{
public:
    PdfFileOutput(const QPrinter& printer, const QString& path, const QString& title) : m_file(path)
    {
        // When the file does not open, the writer stays empty: Device() returns null and
        // FailureText() has the reason.
        if (!m_file.open(QIODevice::WriteOnly))
            return;
        m_writer.emplace(&m_file);
        // The writer takes over the resolution and page layout set on the printer, as the drawing
        // rectangle and the measuring depend on them.
        m_writer->setResolution(printer.resolution());
        m_writer->setPageLayout(printer.pageLayout());
        m_writer->setPdfVersion(printer.pdfVersion());
        m_writer->setTitle(title);
        m_writer->setCreator(printer.creator());
    }

    QPagedPaintDevice* Device() { return m_writer ? &*m_writer : nullptr; }
    // After the painting ended; an abandoned file leaves what was there before.
    bool Commit() { return m_file.commit(); }
    void Abandon() { m_file.cancelWriting(); }
    QString FailureText() const { return m_file.errorText(); }

private:
    // Declared before the writer, which holds a pointer to it: members are destroyed in reverse
    // order, so the writer goes first.
    CheckedFile m_file;
    std::optional<QPdfWriter> m_writer;
};
}

QWidget* PrintMainWindow()
{
    return qobject_cast<QWidget*>(MainFrameObject());
}

CPrinterJob::CPrinterJob() : m_strJobName(QStringLiteral("Pennywell Print.."))
{
    m_printInfo.m_pPrinter = &AppPrinter();
}

// A preview that deletes its own job clears m_preview beforehand, so ForgetJob is not called on a
// window already being destroyed.
CPrinterJob::~CPrinterJob()
{
    // A job that goes while its preview is still open takes the preview with it.
    if (m_preview)
        m_preview->ForgetJob();
}

CViewPrintPreview* CPrinterJob::PreviewWindow() const
{
    return m_preview;
}

void CPrinterJob::Print()
{
    if (OnPreparePrinting(m_printInfo, false, true))
        DoPrint(m_printInfo);
}

void CPrinterJob::PrintNoSetup()
{
    if (OnPreparePrinting(m_printInfo, false, false))
        DoPrint(m_printInfo);
}

void CPrinterJob::OnPrint(QPainter&, CPrintInfo&) {}

// Called once for each OnBeginPrinting, also when no page is planned, painting cannot start or the
// run is cancelled, so an override can release here what it set up there.
void CPrinterJob::OnEndPrinting(CPrintInfo&) {}

void CPrinterJob::OnBeginPrinting(QPaintDevice&, CPrintInfo&) {}

// The setup flag is ignored here: Print and PrintNoSetup differ only for a job that overrides
// this.
bool CPrinterJob::OnPreparePrinting(CPrintInfo& info, bool preview, bool)
{
    if (preview)
        return true;
    return DoPreparePrinting(info);
}

bool CPrinterJob::DoPreparePrinting(CPrintInfo& info)
{
    // The dialog needs a range that is not reversed: minimum 1 with maximum 0 becomes 1 to 1.
    if (info.GetMinPage() > info.GetMaxPage())
        info.SetMaxPage(info.GetMinPage());
    QPrinter& printer = *info.m_pPrinter;
    // Clears what an earlier run left on the printer, so the range read below comes from this
    // dialog.
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    PrintDialog::Request request;
    request.kind = PrintDialog::Kind::Print;
    request.minPage = info.GetMinPage();
    request.maxPage = info.GetMaxPage();
    if (!PrintDialog::Run(printer, request))
        return false;
    info.m_range = PrintRange();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        info.m_range.allPages = false;
        info.m_range.fromPage = printer.fromPage();
        // A missing end means a single page: from 3 with to 0 gives 3 to 3.
        info.m_range.toPage = printer.toPage() > 0 ? printer.toPage() : printer.fromPage();
    }
    return true;
}

void CPrinterJob::DoPrint(CPrintInfo& info)
{
    QPrinter& printer = *info.m_pPrinter;
    printer.setDocName(m_strJobName);
    const QString file = printer.outputFileName();
    const QString device = printer.printerName().isEmpty() ? QStringLiteral("PDF") : printer.printerName();
    const QString place = file.isEmpty() ? QStringLiteral("on %1").arg(device) : QStringLiteral("to %1").arg(file);

    std::optional<PdfFileOutput> pdf;
    if (printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty())
        pdf.emplace(printer, file, m_strJobName);
    // Null when the PDF file cannot be made; the pages are still measured on the printer.
    QPagedPaintDevice* target = pdf ? pdf->Device() : &printer;
    QPaintDevice& measured = target ? *static_cast<QPaintDevice*>(target) : printer;

    info.m_bPreview = false;
    info.m_rectDraw = DrawRect(measured);
    // Must come before PlanPages, since the job may set its maximum page only here.
    OnBeginPrinting(measured, info);

    const QList<int> pages = PlanPages(info.m_range, info.GetMinPage(), info.GetMaxPage());
    if (pages.isEmpty()) {
        OnEndPrinting(info);
        return;
    }

    MainWindowDisabled disabled(PrintMainWindow());
    CPrintStatus status(m_pParent);
    status.setWindowTitle(QStringLiteral(" %1 인쇄중").arg(m_strJobName));
    status.SetPrintingText(PrintingText(m_strJobName, device, place));
    status.show();
    // Drawn now, because events are first processed after the first page.
    status.repaint();

    QPainter painter;
    if (!target || !painter.begin(target)) {
        // The main window is enabled and the progress window closed before the message appears.
        disabled.Enable();
        OnEndPrinting(info);
        status.close();
        // A file that cannot be made says why.
        ShowMessage(target ? QStringLiteral("Could not start print job.") : pdf->FailureText(),
                    target ? Mb::Ok : Mb::Ok | Mb::IconError);
        return;
    }

    const int count = static_cast<int>(pages.size());
    status.SetRange(count);
    QString timeLeft;
    qint64 msPerPage = 0;
    const quint32 start = Clock::TickCount();
    bool aborted = false;
    for (int done = 1; done <= count; ++done) {
        const int page = pages[done - 1];
        // The first page has no measured time yet, so msPerPage is still 0 here.
        timeLeft = PrintTimeLeftText(count, done, msPerPage, timeLeft);
        // Counts the page about to be drawn: with 4 pages the bar is already full while the last
        // one is drawn.
        status.SetProgress(done, PrintPercentText(done, count), PrintPageText(done, count, timeLeft));
        info.m_nCurPage = page;
        // Set anew for each page, as OnPrint may change the rectangle in info.
        info.m_rectDraw = DrawRect(*target);
        // painter.begin() has already opened the first page; a new one there would leave it blank.
        if (done > 1 && !target->newPage()) {
            aborted = true;
            break;
        }
        // Keeps pens, fonts and transformations set by OnPrint from reaching the next page.
        painter.save();
        OnPrint(painter, info);
        painter.restore();
        // Also checked after the last page, so a late cancel still discards the whole output.
        if (!PrintAbortProc(status)) {
            aborted = true;
            break;
        }
        // The average over all pages so far: 3000 ms after page 2 gives 1500 ms per page.
        msPerPage = static_cast<qint64>(Clock::TickCount() - start) / done;
    }
    if (aborted && !pdf)
        printer.abort();
    // The PDF writer completes its document when painting ends, so this must precede Commit.
    painter.end();
    bool stored = true;
    if (pdf && aborted)
        pdf->Abandon();
    else if (pdf)
        stored = pdf->Commit();
    // Qt's other file engines cannot withdraw a started file; a cancelled run leaves none behind.
    if (aborted && !pdf && !file.isEmpty())
        QFile::remove(file);
    disabled.Enable();
    OnEndPrinting(info);
    if (!stored)
        ShowMessage(pdf->FailureText(), Mb::Ok | Mb::IconError);
}

bool CPrinterJob::DoPrintPreview()
{
    // The flag decides, not the pointer: Finish clears the flag while the window may still await
    // deletion.
    if (m_bPreviewOpen) {
        if (m_preview) {
            m_preview->raise();
            m_preview->activateWindow();
        }
        return false;
    }
    // One preview at a time: it stands in for the main window.
    if (CViewPrintPreview* open = CViewPrintPreview::Current())
        open->EndPreview();
    // An earlier preview has shown the main window again by now, so StartPreview can record its
    // place and hide it anew.
    auto* view = new CViewPrintPreview(this, PrintMainWindow());
    m_preview = view;
    m_bPreviewOpen = true;
    view->StartPreview();
    return false;
}

void CPrinterJob::RenderPreview(QPrinter& printer)
{
    // Works on a copy, so limits measured for the preview do not change the ones a later print
    // starts from.
    CPrintInfo info = m_printInfo;
    info.m_pPrinter = &printer;
    info.m_bPreview = true;
    info.m_rectDraw = DrawRect(printer);
    OnBeginPrinting(printer, info);
    const QList<int> pages = PlanPages(PrintRange(), info.GetMinPage(), info.GetMaxPage());
    QPainter painter;
    if (!pages.isEmpty() && painter.begin(&printer)) {
        bool first = true;
        for (int page : pages) {
            if (!first)
                printer.newPage();
            first = false;
            info.m_nCurPage = page;
            painter.save();
            OnPrint(painter, info);
            painter.restore();
        }
        painter.end();
    }
    OnEndPrinting(info);
}
