/*
 * Drives the report page: the controls on the left pick a kind, a transaction type and a period or
 * year, and the list on the right shows the result. RunReport is the centre: it empties the list,
 * checks the period and hands the choices to RunReportCode for filling. Printing, exporting,
 * charting and the extra functions then start from the rows in the list. The place in the kind
 * list ties these together, as titles, export columns and chart data are all looked up by it.
 */
#include "manage/CDlgReport.h"

#include "controls/CDbListCtrl.h"
#include "controls/CDlgHelp.h"
#include "controls/ListHelpers.h"
#include "controls/rules/ListRows.h"
#include "controls/PeriodEdits.h"
#include "controls/Widgets.h"
#include "manage/rules/CChartData.h"
#include "manage/CDlgChart.h"
#include "manage/ListBoxControl.h"
#include "manage/rules/ReportRules.h"
#include "output/CListCtrlPrint.h"
// CPrinterJob.h returns its preview window inline: the class must be complete here.
#include "output/CViewPrintPreview.h"
#include "output/ListExport.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "store/AccountingPeriod.h"

#include <QButtonGroup>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kHelpTopic = 4;
// Every row as high as the template's 18-pixel image list makes it.
constexpr int kRowHeight = 18;
// The amount columns of every report sort by amount; column 1 depends on the kind.
constexpr int kFirstMoneyColumn = 2;
constexpr int kLastMoneyColumn = 14;
constexpr int kExpenseType = 1;

// Built on first use, so SetDetailOpener may run before a panel exists. All panels share this one
// opener.
CDlgReport::DetailOpener& Opener()
{
    static CDlgReport::DetailOpener opener;
    return opener;
}

// The extra functions menu's entries.
enum Extra { ExtraFillBlanks = 1, ExtraSumRow, ExtraDeleteSelected, ExtraDeleteEmpty };
}

void CDlgReport::SetDetailOpener(DetailOpener opener)
{
    Opener() = std::move(opener);
}

CDlgReport::CDlgReport(QWidget* parent) : CResizingDialog(kTemplate, parent)
{
    setObjectName(QStringLiteral("reportPage"));
    // The panel follows the view; it keeps no size of its own.
    m_bRememberSize = false;
    BuildControls();
    OnInitDialog();

    ListBoxControl kinds(m_kinds);
    // Entries go in by ReportKindAt's order, so an entry's place in the list is also its index
    // there; Position relies on this. The code travels as item data because RunReportCode selects
    // by code, not by place.
    for (int position = 0; position < kReportKindCount; ++position) {
        const ReportKind* kind = ReportKindAt(position);
        kinds.SetItemData(kinds.AddString(QString::fromUtf8(kind->text)), kind->code);
    }
    m_list->SetRowHeight(kRowHeight);
    m_list->SetGridLines(true);
    SetAccountingPeriod(m_start, m_end);
    kinds.SetCurSel(0);
    // Checking a button from code emits no idClicked, so this starts no report; the RunReport
    // below does.
    m_types->button(kExpenseType)->setChecked(true);
    for (int column = kFirstMoneyColumn; column <= kLastMoneyColumn; ++column)
        m_list->SetMoneyColumn(column);
    RunReport();
    m_list->SetMoneyColumn(1);

    ListBoxControl years(m_years);
    const int thisYear = Clock::Today().year();
    // Five years around today: in 2024 the entries run from 2022 to 2026 and index 2 below selects
    // 2024. The index must change together with the number of earlier years.
    for (int year = thisYear - 2; year <= thisYear + 2; ++year)
        years.AddString(QStringLiteral("%1년").arg(year));
    years.SetCurSel(2);
    m_years->hide();
}

void CDlgReport::BuildControls()
{
    auto button = [this](const char* name, const QString& caption, int controlId, auto handler) {
        QPushButton* made = NewButton(this, QString::fromLatin1(name), caption);
        SetControlId(made, controlId);
        connect(made, &QPushButton::clicked, this, handler);
        return made;
    };

    // The period: every change runs the report.
    const PeriodGroup period = NewPeriodGroup(this, QStringLiteral("기간설정"), this, [this] { RunReport(); });
    m_start = period.start;
    m_end = period.end;
    SetPeriodControlIds(period);

    // The transaction type: a click runs the report once.
    m_types = new QButtonGroup(this);
    auto* types = new QHBoxLayout;
    // The place in this array becomes the button id that TransactionType returns. Reordering the
    // rows would change what a report receives and which button kExpenseType checks.
    const struct {
        const char* name;
        const char* caption;
        int controlId;
    } radios[] = {{"incomeRadio", "수입", 1084}, {"expenseRadio", "지출", 1085}, {"transferRadio", "이체", 1086}};
    for (int type = 0; type < 3; ++type) {
        QRadioButton* radio = NewRadio(this, QString::fromLatin1(radios[type].name), QString::fromUtf8(radios[type].caption));
        SetControlId(radio, radios[type].controlId);
        m_types->addButton(radio, type);
        types->addWidget(radio);
    }
    connect(m_types, &QButtonGroup::idClicked, this, &CDlgReport::RunReport);

    m_kinds = NewList(this, QStringLiteral("kindList"));
    SetControlId(m_kinds, 1070);
    connect(m_kinds, &QListWidget::itemSelectionChanged, this, &CDlgReport::OnKindChange);
    m_years = NewList(this, QStringLiteral("yearList"));
    SetControlId(m_years, 1104);
    // Without a kind or a year the page would run nothing, or a year 0.
    KeepChoiceOnEmptyClick(m_kinds);
    KeepChoiceOnEmptyClick(m_years);
    connect(m_years, &QListWidget::itemSelectionChanged, this, &CDlgReport::RunReport);

    auto* commands = new QGridLayout;
    commands->addWidget(button("printButton", QStringLiteral("인 쇄"), 1090, &CDlgReport::OnPrint), 0, 0);
    commands->addWidget(button("chartButton", QStringLiteral("차 트"), 1091, &CDlgReport::OnChart), 0, 1);
    m_extra = button("extraButton", QStringLiteral("부가기능 ▼"), 1092, &CDlgReport::OnExtra);
    commands->addWidget(m_extra, 0, 2);
    commands->addWidget(button("helpButton", QStringLiteral("? (도움말)"), 1093, [] { CDlgHelp::ShowHelp(kHelpTopic); }), 1, 0, 1, 2);
    commands->addWidget(button("exportButton", QStringLiteral("내보내기"), 1094, &CDlgReport::OnExport), 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(period.box);
    left->addLayout(types);
    left->addWidget(m_kinds, 2);
    left->addLayout(commands);
    left->addWidget(m_years, 1);
    left->addStretch(0);

    // The handlers connected above use m_list without a null check, so no step before this one may
    // select an entry or change the period.
    m_list = new CDbListCtrl(this);
    m_list->setObjectName(QStringLiteral("reportList"));
    SetControlId(m_list, 1027);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CDlgReport::OnListRightClick);
    // Sorting keeps each row's major name.
    connect(m_list, &CDbListCtrl::aboutToSort, this, &CDlgReport::FillBlanks);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    auto* leftBox = new QWidget(this);
    leftBox->setObjectName(QStringLiteral("filterBox"));
    leftBox->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    leftBox->setFixedWidth(250);
    layout->addWidget(leftBox);
    layout->addWidget(m_list, 1);
    // The template's 492 × 305 dialog units.
    resize(861, 534);
}

bool CDlgReport::event(QEvent* event)
{
    // The frame passes its print command on to the panel shown: the list without a title.
    int id = 0;
    // This way prints without a title, unlike OnPrint. Other events and other commands go on to
    // the base class.
    if (CommandOfEvent(event, &id) && id == Cmd::FilePrint) {
        PrintList(this, m_list);
        return true;
    }
    return CResizingDialog::event(event);
}

int CDlgReport::Position() const
{
    return ListBoxControl(m_kinds).GetCurSel();
}

int CDlgReport::TransactionType() const
{
    return m_types->checkedId();
}

int CDlgReport::SelectedYear() const
{
    const ListBoxControl years(m_years);
    const int selected = years.GetCurSel();
    return selected < 0 ? 0 : ParseLeadingInt(years.GetText(selected));
}

// Computed from the controls on each call, not stored by RunReport. Since the period check can
// bring up a message, a caller should ask for the title once per action.
QString CDlgReport::Title()
{
    const int position = Position();
    const ReportKind* kind = ReportKindAt(position);
    if (!kind)
        return {};
    int period[6] = {};
    // Only the kinds over a period read (and may refuse) the period edits.
    const bool periodTitle = !kind->yearly && kind->code != 5;
    if (periodTitle && !CheckDateRange(m_start, m_end, period))
        return ReportTitle(position, nullptr, SelectedYear(), Clock::Today());
    return ReportTitle(position, period, SelectedYear(), Clock::Today());
}

void CDlgReport::RunReport()
{
    // Clearing comes before the checks, so a missing kind or a refused period leaves an empty
    // list, not the rows of the former choice.
    m_list->ClearSortMark();
    m_list->ClearColorsAndItems();
    // The new rows have not been filled yet, so FillBlanks must be free to run once more.
    m_bBlankFilled = false;
    const int position = Position();
    if (position < 0)
        return;
    // Every kind needs a sound period, also those that do not read it.
    int period[6];
    if (!CheckDateRange(m_start, m_end, period))
        return;
    // The rows reach the view in one step.
    const CDbListCtrl::DeferredAppend deferred(*m_list);
    // The code comes from the item data, while WidenColumns takes the place in the list. The
    // deferral object lives until the function returns and so spans both calls.
    RunReportCode(static_cast<int>(ListBoxControl(m_kinds).GetItemData(position)), period, TransactionType(), SelectedYear(), m_list);
    WidenColumns(position);
}

void CDlgReport::WidenColumns(int position)
{
    // The builders' widths were made for a smaller font: a date, every amount however large and
    // the statements' items with their memos stay whole; a column is never made narrower.
    const QMap<int, int> amounts = ExportNumberColumns(position);
    const int dateWidth = m_list->CellWidth(QStringLiteral("0000-00-00"));
    for (int column = 0; column < m_list->GetColumnCount(); ++column) {
        const QString heading = m_list->GetColumnHeading(column);
        if (heading == QStringLiteral("날짜")) {
            if (m_list->GetColumnWidth(column) < dateWidth)
                m_list->SetColumnWidth(column, dateWidth);
        } else if (heading == QStringLiteral("항목") || amounts.contains(column)) {
            m_list->WidenToContents(column);
        }
    }
}

void CDlgReport::OnKindChange()
{
    const ReportKind* kind = ReportKindAt(Position());
    if (!kind)
        return;
    // Column 1 holds amounts in some kinds and text in others. Sorted as text, an amount of 1,000
    // would come before 200.
    m_list->SetSortType(1, kind->moneyColumn1 ? IListControl::SortMoney : IListControl::SortText);
    // Hiding the list does not unselect its entry, so SelectedYear still returns a year for the
    // other kinds.
    m_years->setVisible(kind->yearly);
    RunReport();
}

void CDlgReport::FillBlanks()
{
    // Sorting, the menu entry and both deletions all come here, and the flag limits them to one
    // pass per report. The pass has to happen while the rows stand in their built order: after a
    // move, a blank no longer shows which group it belonged to.
    if (m_bBlankFilled)
        return;
    FillBlankColumn0(*m_list);
    m_bBlankFilled = true;
}

void CDlgReport::OnListRightClick()
{
    const ReportKind* kind = ReportKindAt(Position());
    const int row = m_list->GetSelectedItem();
    if (!kind || kind->drill == ReportKind::NoDrill || row < 0)
        return;
    const qint64 key = m_list->GetItemData(row);
    // A sum row stands for no category.
    if (key < 0)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("detailMenu"));
    menu.addAction(QStringLiteral("상세히 보기"));
    if (!menu.exec(QCursor::pos()))
        return;
    int period[6];
    // Checked for yearly kinds too, so an invalid period stops their drill-down as well, although
    // AccountingYear then replaces the six numbers.
    if (!CheckDateRange(m_start, m_end, period))
        return;
    // A monthly report drills into the accounting months it summed.
    if (kind->yearly)
        AccountingYear(SelectedYear(), BasisDay(), period);
    // The first test matters because calling an empty std::function throws. After a change the
    // report is built anew; otherwise the list keeps its sorting and the lines deleted on screen
    // stay away.
    if (Opener() && Opener()(this, period, kind->drill == ReportKind::DrillMajor, static_cast<int>(key)))
        RunReport();
}

void CDlgReport::OnPrint()
{
    PrintListWithSetup(this, m_list, Title());
}

void CDlgReport::OnChart()
{
    const int position = Position();
    const ReportKind* kind = ReportKindAt(position);
    if (!kind)
        return;
    if (kind->chart == ReportKind::NoChart) {
        ShowMessage(QString::fromUtf8(kind->text) + QStringLiteral("\n\n차트를 그릴 수 없는 리포트 입니다."));
        return;
    }
    const QString title = Title();
    bool pie = false;
    if (kind->chart == ReportKind::PieOrBar) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("chartTypeMenu"));
        QAction* pieAction = menu.addAction(QStringLiteral("파이차트로"));
        menu.addAction(QStringLiteral("막대차트로"));
        // Dismissing the menu gives the bar chart.
        pie = menu.exec(QCursor::pos()) == pieAction;
    }
    CChartData chartData;
    BuildChartData(position, *m_list, title, pie, chartData);
    const QString problem = ChartDataProblem(chartData);
    if (!problem.isEmpty()) {
        ShowMessage(problem);
        return;
    }
    // The dialog gets the address of chartData, which is declared earlier and therefore outlives
    // it. The call to exec returns when the dialog closes.
    CDlgChart chart(&chartData, this);
    chart.exec();
}

void CDlgReport::OnExtra()
{
    const ReportKind* kind = ReportKindAt(Position());
    // The sum and delete helpers take this as their first amount column; without a kind it falls
    // back to 1.
    const int first = kind ? kind->firstAmountColumn : 1;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("extraMenu"));
    const struct {
        Extra id;
        const char* text;
    } entries[] = {
        {ExtraFillBlanks, "비어있는 대분류 채우기"},
        {ExtraSumRow, "합계넣기(인쇄용)"},
        {ExtraDeleteSelected, "선택된 라인 지우기(화면에서만 지우는것임)"},
        {ExtraDeleteEmpty, "금액이 없는 라인 지우기(화면에서만 지우는것임)"},
    };
    for (const auto& entry : entries) {
        // Relies on the enum's order: entries 1 and 2 need a kind with allExtras, while 3 and 4
        // are offered for every report. The number given to a new entry therefore decides when it
        // appears.
        if (entry.id < ExtraDeleteSelected && !(kind && kind->allExtras))
            continue;
        menu.addAction(QString::fromUtf8(entry.text))->setData(static_cast<int>(entry.id));
    }
    const QAction* chosen = menu.exec(m_extra->mapToGlobal(m_extra->rect().bottomLeft()));
    if (!chosen)
        return;
    switch (chosen->data().toInt()) {
    case ExtraFillBlanks:
        FillBlanks();
        break;
    case ExtraSumRow:
        AppendSumRow(*m_list, first);
        break;
    case ExtraDeleteSelected:
        // With nothing selected, the blanks stay unfilled too.
        if (m_list->GetSelectedItem() < 0)
            break;
        // The row that carries a major name may be among those deleted. Filling first keeps the
        // remaining rows of its group labelled.
        FillBlanks();
        DeleteSelectedRows(*m_list, first);
        break;
    case ExtraDeleteEmpty:
        // The call with true decides whether to go on; on a false result the list keeps its
        // blanks. The call with false must follow FillBlanks, for the same reason as in the case
        // above.
        if (!DeleteEmptyRows(*m_list, first, true))
            break;
        FillBlanks();
        DeleteEmptyRows(*m_list, first, false);
        break;
    default:
        break;
    }
}

void CDlgReport::OnExport()
{
    const int position = Position();
    if (position < 0)
        return;
    // Looked up by place in the kind list, as in WidenColumns, so widened and exported amount
    // columns agree.
    const QMap<int, int> columns = ExportNumberColumns(position);
    ExportListCtrl(m_list, Title(), &columns);
}
