#include "output/CPrinterJob.h"

#include "output/AppPrinter.h"
#include "output/CPrintStatus.h"
#include "output/CViewPrintPreview.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PrintDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>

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

    void Enable()
    {
        if (m_window)
            m_window->setEnabled(true);
        m_window = nullptr;
    }

private:
    QPointer<QWidget> m_window;
};

// Lets the progress window's cancel button through between pages; false once it was pressed.
bool PrintAbortProc(const CPrintStatus& status)
{
    if (!status.IsCancelled())
        QCoreApplication::processEvents();
    return !status.IsCancelled();
}

QRect DrawRect(const QPrinter& printer)
{
    return QRect(0, 0, printer.width(), printer.height());
}
}

QWidget* PrintMainWindow()
{
    return qobject_cast<QWidget*>(MainFrameObject());
}

CPrinterJob::CPrinterJob() : m_strJobName(QStringLiteral("Pennywell Print.."))
{
    m_printInfo.m_pPrinter = &AppPrinter();
}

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

void CPrinterJob::OnEndPrinting(CPrintInfo&) {}

void CPrinterJob::OnBeginPrinting(QPaintDevice&, CPrintInfo&) {}

bool CPrinterJob::OnPreparePrinting(CPrintInfo& info, bool preview, bool)
{
    if (preview)
        return true;
    return DoPreparePrinting(info);
}

bool CPrinterJob::DoPreparePrinting(CPrintInfo& info)
{
    if (info.GetMinPage() > info.GetMaxPage())
        info.SetMaxPage(info.GetMinPage());
    QPrinter& printer = *info.m_pPrinter;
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

    info.m_bPreview = false;
    info.m_rectDraw = DrawRect(printer);
    OnBeginPrinting(printer, info);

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
    status.repaint();

    QPainter painter;
    if (!painter.begin(&printer)) {
        disabled.Enable();
        OnEndPrinting(info);
        status.close();
        ShowMessage(QStringLiteral("Could not start print job."));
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
        timeLeft = PrintTimeLeftText(count, done, msPerPage, timeLeft);
        status.SetProgress(done, PrintPercentText(done, count), PrintPageText(done, count, timeLeft));
        info.m_nCurPage = page;
        info.m_rectDraw = DrawRect(printer);
        if (done > 1 && !printer.newPage()) {
            aborted = true;
            break;
        }
        painter.save();
        OnPrint(painter, info);
        painter.restore();
        if (!PrintAbortProc(status)) {
            aborted = true;
            break;
        }
        msPerPage = static_cast<qint64>(Clock::TickCount() - start) / done;
    }
    if (aborted)
        printer.abort();
    painter.end();
    // Qt's engines cannot withdraw a started file; a cancelled run leaves none behind.
    if (aborted && !file.isEmpty())
        QFile::remove(file);
    disabled.Enable();
    OnEndPrinting(info);
}

bool CPrinterJob::DoPrintPreview()
{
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
    auto* view = new CViewPrintPreview(this, PrintMainWindow());
    m_preview = view;
    m_bPreviewOpen = true;
    view->StartPreview();
    return false;
}

void CPrinterJob::RenderPreview(QPrinter& printer)
{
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
