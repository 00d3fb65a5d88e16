/*
 * Builds and updates the progress window that CPrinterJob::DoPrint keeps open during its page
 * loop. DoPrint sets the text and the range once, then calls SetProgress for each page. Cancelling
 * only hides the window and raises a flag; the loop polls that flag between pages and stops
 * itself.
 */
#include "output/CPrintStatus.h"

#include "controls/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CPrintStatus::CPrintStatus(QWidget* parent)
    : QDialog(parent), m_progress(new QProgressBar(this)), m_percent(NewLabel(this, QStringLiteral("percentLabel"), QStringLiteral("100 %"))),
      m_printing(NewLabel(this, QStringLiteral("printingLabel"), QString())), m_page(NewLabel(this, QStringLiteral("pageLabel"), QString())),
      m_cancel(NewButton(this, QStringLiteral("cancelButton"), QStringLiteral("cancel")))
{
    setObjectName(QStringLiteral("printStatus"));
    setModal(false);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setTextVisible(false);
    SetControlId(m_progress, 1009);
    SetControlId(m_percent, 1037);
    SetControlId(m_printing, 1038);
    SetControlId(m_page, 1039);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_printing);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_progress, 1);
    bar->addWidget(m_percent);
    layout->addLayout(bar);
    layout->addWidget(m_page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &CPrintStatus::reject);
    resize(420, 150);
}

void CPrintStatus::SetPrintingText(const QString& text)
{
    m_printing->setText(text);
}

void CPrintStatus::SetRange(int pages)
{
    // With 0 pages QProgressBar would show a busy indicator; DoPrint returns before this call when
    // no page is planned.
    m_progress->setRange(0, pages);
    m_progress->setValue(0);
}

void CPrintStatus::SetProgress(int done, const QString& percent, const QString& pageText)
{
    m_progress->setValue(done);
    m_percent->setText(percent);
    m_page->setText(pageText);
    // Painted at once, since the event loop does not run while a page is drawn.
    repaint();
}

void CPrintStatus::reject()
{
    // Nothing clears the flag again, so each run needs a new window.
    m_bCancelled = true;
    QDialog::reject();
}
