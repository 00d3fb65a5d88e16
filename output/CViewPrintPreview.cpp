/*
 * Shows a job's pages in a window that replaces the main window until it ends. The preview widget
 * asks for its pages through paintRequested, and the job answers with RenderPreview. Closing, Esc,
 * the print button and the loss of the job all go through Finish, which brings the main window
 * back once, and then through deleteLater. Job and window point at each other, so whichever goes
 * first has to clear the other's pointer.
 */
#include "output/CViewPrintPreview.h"

#include "controls/Widgets.h"
#include "output/AppPrinter.h"
#include "output/CPrinterJob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// The QPointer turns null by itself if the window is destroyed without passing through Finish.
QPointer<CViewPrintPreview>& Open()
{
    static QPointer<CViewPrintPreview> open;
    return open;
}
}

CViewPrintPreview::CViewPrintPreview(CPrinterJob* job, QWidget* mainWindow)
    : QWidget(nullptr), m_pJob(job), m_pMainWnd(mainWindow), m_view(new QPrintPreviewWidget(&AppPrinter(), this)),
      m_next(NewButton(this, QStringLiteral("nextButton"), QStringLiteral("다음 페이지"))),
      m_previous(NewButton(this, QStringLiteral("previousButton"), QStringLiteral("이전 페이지"))),
      m_pages(NewButton(this, QStringLiteral("pagesButton"), QStringLiteral("두 페이지")))
{
    setObjectName(QStringLiteral("printPreview"));
    setWindowTitle(QStringLiteral("페니웰 인쇄 미리보기"));
    m_view->setObjectName(QStringLiteral("previewPages"));
    Open() = this;

    auto* print = NewButton(this, QStringLiteral("printButton"), QStringLiteral("인쇄..."));
    auto* zoomIn = NewButton(this, QStringLiteral("zoomInButton"), QStringLiteral("확대"));
    auto* zoomOut = NewButton(this, QStringLiteral("zoomOutButton"), QStringLiteral("축소"));
    auto* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫기"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* button : {print, m_next, m_previous, m_pages, zoomIn, zoomOut, close})
        bar->addWidget(button);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    // The job can be gone while the window still waits for its deletion, hence the check.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (m_pJob)
            m_pJob->RenderPreview(*printer);
    });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &CViewPrintPreview::UpdateButtons);
    connect(print, &QPushButton::clicked, this, &CViewPrintPreview::OnFilePrint);
    connect(close, &QPushButton::clicked, this, &CViewPrintPreview::EndPreview);
    connect(m_next, &QPushButton::clicked, this, [this] { ShowPage(m_view->currentPage() + 1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { ShowPage(m_view->currentPage() - 1); });
    connect(m_pages, &QPushButton::clicked, this, [this] {
        // Read before the switch: the button's text names the mode that the next click brings.
        const bool two = m_view->viewMode() == QPrintPreviewWidget::SinglePageView;
        m_view->setViewMode(two ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
        m_view->fitInView();
        m_pages->setText(two ? QStringLiteral("한 페이지") : QStringLiteral("두 페이지"));
    });
    connect(zoomIn, &QPushButton::clicked, m_view, [this] { m_view->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, m_view, [this] { m_view->zoomOut(); });
}

CViewPrintPreview::~CViewPrintPreview()
{
    // Must happen before the owned job is deleted below: its destructor would otherwise find
    // m_preview set and call back into this window. The pointer is null if the job went first.
    if (m_pJob) {
        m_pJob->m_bPreviewOpen = false;
        m_pJob->m_preview = nullptr;
    }
    m_ownedJob.reset();
}

CViewPrintPreview* CViewPrintPreview::Current()
{
    return Open();
}

void CViewPrintPreview::TakeJob(std::unique_ptr<CPrinterJob> job)
{
    m_ownedJob = std::move(job);
    // The other methods use m_pJob whether the job is owned or not.
    m_pJob = m_ownedJob.get();
}

void CViewPrintPreview::StartPreview()
{
    if (m_pMainWnd) {
        // Taken before hiding, for Finish to restore.
        m_mainGeometry = m_pMainWnd->geometry();
        m_pMainWnd->hide();
    }
    m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_view->fitInView();
    showMaximized();
    UpdateButtons();
}

void CViewPrintPreview::ShowPage(int page)
{
    // Pages count from 1; a request outside is ignored, such as page 4 of 3.
    if (page >= 1 && page <= m_view->pageCount())
        m_view->setCurrentPage(page);
    UpdateButtons();
}

void CViewPrintPreview::UpdateButtons()
{
    m_next->setEnabled(m_view->currentPage() < m_view->pageCount());
    m_previous->setEnabled(m_view->currentPage() > 1);
}

// Ends the preview without deleting the window, since OnFilePrint still needs the job afterwards.
// The flag makes a second call do nothing.
void CViewPrintPreview::Finish()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    // A newer preview may have registered itself meanwhile and must stay registered.
    if (Open() == this)
        Open() = nullptr;
    if (m_pJob)
        m_pJob->m_bPreviewOpen = false;
    // The main window first, so the program never has no visible window. A window manager places
    // a window that is shown again anew unless told where it was.
    if (m_pMainWnd) {
        // Set on the native window: that hands the place to the window manager even when the
        // widget believes it is already there.
        QWindow* window = m_pMainWnd->windowHandle();
        // A maximised or full-screen window keeps that state instead of getting the saved
        // rectangle.
        if (window && m_mainGeometry.isValid() && !m_pMainWnd->isMaximized() && !m_pMainWnd->isFullScreen())
            window->setGeometry(m_mainGeometry);
        m_pMainWnd->show();
    }
    hide();
    // A window manager raises the main window it maps again over the dialog that blocks it (a
    // chart opened the preview), which would leave the program unusable: the dialog goes back on top.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// Deletion is deferred because this runs from the click of a child button, which must outlive its
// own signal.
void CViewPrintPreview::EndPreview()
{
    Finish();
    deleteLater();
}

void CViewPrintPreview::OnFilePrint()
{
    // Brings the main window back before the print dialog opens. The preview stays alive, hidden,
    // until printing returns, because it may own the job that is printing.
    Finish();
    if (m_pJob)
        m_pJob->PrintNoSetup();
    deleteLater();
}

void CViewPrintPreview::ForgetJob()
{
    // Cleared first: the job is inside its destructor, and neither Finish nor the later window
    // destructor may touch it.
    m_pJob = nullptr;
    EndPreview();
}

void CViewPrintPreview::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the preview as its close button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        EndPreview();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CViewPrintPreview::closeEvent(QCloseEvent* event)
{
    // After Finish has run, deletion is arranged by whoever called it, so the event is only
    // accepted.
    if (!m_bEnded) {
        Finish();
        deleteLater();
    }
    event->accept();
}
