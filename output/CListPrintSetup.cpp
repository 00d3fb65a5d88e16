/*
 * Combines the two setup pages, a tab strip and a row of buttons into a dialog of fixed size, and
 * lets it end with OK only when the margins pass two checks. The constructor copies the caller's
 * settings and loads both pages from that copy. Print and preview both run accept, which collects
 * the pages into a second copy, checks it and only then replaces m_values; m_bPreview tells the
 * caller which of the two buttons was used.
 */
#include "output/CListPrintSetup.h"

#include "controls/CCoolButton.h"
#include "controls/CTabCtrlBar.h"
#include "controls/Widgets.h"
#include "output/AppPrinter.h"
#include "output/CListPrintPage1.h"
#include "output/CListPrintPage2.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"

#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrinter>

namespace {
constexpr int kMargin = 10;

CCoolButton* LinkButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new CCoolButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so a focused one would take over the Enter key;
    // with this off, Enter stays with the default button, print.
    button->setAutoDefault(false);
    return button;
}
}

CListPrintSetup::CListPrintSetup(const ListPrintSettings& values, QWidget* parent)
    : QDialog(parent), m_values(values), m_page1(new CListPrintPage1(this)), m_page2(new CListPrintPage2(this)), m_tab(new CTabCtrlBar(this))
{
    setObjectName(QStringLiteral("printSetup"));
    setWindowTitle(QStringLiteral("인쇄 설정"));
    SetControlId(m_tab, 1103);
    m_tab->setObjectName(QStringLiteral("tabStrip"));
    m_tab->setDrawBase(false);
    m_tab->setExpanding(false);
    m_tab->AddPage(m_page1, CListPrintPage1::kTemplateId, QStringLiteral("제목과 폰트 설정"));
    m_tab->AddPage(m_page2, CListPrintPage2::kTemplateId, QStringLiteral("여백 설정"));

    CCoolButton* print = LinkButton(this, QStringLiteral("printButton"), QStringLiteral("인쇄하기"));
    CCoolButton* preview = LinkButton(this, QStringLiteral("previewButton"), QStringLiteral("인쇄 미리보기"));
    CCoolButton* printer = LinkButton(this, QStringLiteral("printerSetupButton"), QStringLiteral("프린터 설정"));
    CCoolButton* cancel = LinkButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    print->setDefault(true);
    // The flag is set before accept runs. If accept refuses, the dialog stays open and the next
    // click on print or preview sets it anew.
    connect(print, &QPushButton::clicked, this, [this] {
        m_bPreview = false;
        accept();
    });
    connect(preview, &QPushButton::clicked, this, [this] {
        m_bPreview = true;
        accept();
    });
    connect(printer, &QPushButton::clicked, this, &CListPrintSetup::OnPrinterSetup);
    connect(cancel, &QPushButton::clicked, this, &CListPrintSetup::reject);

    // Both pages share the place below the strip; the strip shows one at a time.
    const QSize page = m_page1->sizeHint().expandedTo(m_page2->sizeHint()).expandedTo(QSize(380, 0));
    const int tabHeight = m_tab->sizeHint().height();
    m_tab->setGeometry(kMargin, kMargin, page.width(), tabHeight);
    for (QWidget* widget : {static_cast<QWidget*>(m_page1), static_cast<QWidget*>(m_page2)}) {
        widget->setGeometry(kMargin, kMargin + tabHeight + 1, page.width(), page.height());
        widget->hide();
    }
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (CCoolButton* button : {print, preview, printer, cancel})
        row->addWidget(button);
    // With a tab strip 24 high and pages 200 high, the pages start at 10 + 24 + 1 = 35 and the
    // buttons at 245.
    const int buttonsTop = kMargin + tabHeight + 1 + page.height() + kMargin;
    buttons->setGeometry(kMargin, buttonsTop, page.width(), buttons->sizeHint().height());
    setFixedSize(page.width() + 2 * kMargin, buttonsTop + buttons->sizeHint().height() + kMargin);

    m_page1->Load(m_values);
    m_page2->Load(m_values);
    m_tab->ShowPage(0);
}

void CListPrintSetup::OnPrinterSetup()
{
    PrintDialog::Request request;
    request.kind = PrintDialog::Kind::Setup;
    PrintDialog::Run(AppPrinter(), request);
}

void CListPrintSetup::accept()
{
    // The pages write into a copy, so m_values keeps its old content when a check fails.
    ListPrintSettings values = m_values;
    m_page1->Store(values);
    if (!m_page2->Store(values)) {
        // The page has already shown its message; this brings the margin page to the front.
        m_tab->ShowPage(1);
        return;
    }
    // Read only now, because OnPrinterSetup works on the same printer and may have changed its
    // page while the dialog was open.
    const QSizeF printable = AppPrinter().pageLayout().paintRect(QPageLayout::Millimeter).size();
    if (!MarginsLeaveArea(values.margins, printable)) {
        m_tab->ShowPage(1);
        ShowMessage(NoPrintableAreaText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    m_values = values;
    QDialog::accept();
}
