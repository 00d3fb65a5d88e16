#include "manage/CDlgChart.h"

#include "controls/Widgets.h"
#include "manage/rules/CChartData.h"
#include "manage/rules/ReportRules.h"
#include "output/CBitmapPrint.h"
// CPrinterJob.h returns its preview window inline: the class must be complete here.
#include "output/CViewPrintPreview.h"
#include "platform/CIniSection.h"
#include "platform/Numbers.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QResizeEvent>
#include <QValueAxis>

namespace {
QString LastPosKey()
{
    return QStringLiteral("rcChart");
}

// Qt Charts draws its texts as rich text: names from the book are shown as they are written.
QString Plain(const QString& text)
{
    return text.toHtmlEscaped();
}

// The pie's slice labels: the share with one decimal.
QString PercentText(const QPieSlice* slice)
{
    return FormatFixed(slice->percentage() * 100.0, 1) + QLatin1Char('%');
}
}

CDlgChart::CDlgChart(const CChartData* chartData, QWidget* parent) : QDialog(parent), m_pData(chartData)
{
    setObjectName(QStringLiteral("chartDialog"));
    setWindowTitle(QStringLiteral("차트"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // Blocks only the window it belongs to, so the print preview it opens stays usable.
    setWindowModality(Qt::WindowModal);

    QPushButton* preview = NewButton(this, QStringLiteral("previewButton"), QStringLiteral("인쇄 미리보기"));
    SetControlId(preview, 1067);
    QPushButton* print = NewButton(this, QStringLiteral("printButton"), QStringLiteral("인 쇄"));
    SetControlId(print, 1090);
    QPushButton* change = NewButton(this, QStringLiteral("changeButton"), QStringLiteral("차트변경"));
    SetControlId(change, 1091);
    // Changing the chart type by hand is not offered.
    change->hide();
    int x = 8;
    for (QPushButton* button : {preview, print}) {
        button->adjustSize();
        button->move(x, (kBandHeight - button->height()) / 2);
        x += button->width() + 8;
    }
    connect(preview, &QPushButton::clicked, this, &CDlgChart::OnPreview);
    connect(print, &QPushButton::clicked, this, &CDlgChart::OnPrint);

    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("chartView"));
    SetControlId(m_chart, 1095);
    m_chart->setRenderHint(QPainter::Antialiasing);
    BuildChart();

    // The template's 508 × 332 dialog units.
    resize(889, 581);
    const QRect saved = CIniSection(QStringLiteral("LastPos")).GetRect(LastPosKey());
    if (!saved.isEmpty() && OnSomeScreen(saved))
        setGeometry(saved);
}

void CDlgChart::BuildChart()
{
    auto* chart = new QChart;
    m_chart->setChart(chart);
    if (!m_pData)
        return;
    const CChartData& set = *m_pData;
    if (!set.keepType)
        m_nType = set.pie ? kTypePie : kTypeBar;
    // The chart reads its data as texts, as the data set's table gives them.
    const QList<QStringList> table = ChartTable(set);
    const QStringList& names = table.first();
    chart->setTitle(Plain(set.title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);

    if (m_nType == kTypePie) {
        auto* series = new QPieSeries;
        // One pie: the first label's value of every series.
        const QStringList values = table.value(1);
        for (qsizetype j = 1; j < names.size(); ++j)
            series->append(names[j], values.value(j).toDouble());
        chart->addSeries(series);
        QFont font = chart->font();
        font.setPointSize(10);
        const QList<QPieSlice*> slices = series->slices();
        for (QPieSlice* slice : slices) {
            slice->setLabel(PercentText(slice));
            slice->setLabelFont(font);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelVisible(true);
        }
        // The legend names the categories; the slices show their shares.
        const QList<QLegendMarker*> markers = chart->legend()->markers(series);
        for (qsizetype j = 0; j < markers.size() && j + 1 < names.size(); ++j)
            markers[j]->setLabel(Plain(names[j + 1]));
        return;
    }

    auto* series = new QBarSeries;
    QStringList categories;
    for (qsizetype i = 1; i < table.size(); ++i)
        categories.append(Plain(table[i].value(0)));
    for (qsizetype j = 1; j < names.size(); ++j) {
        auto* bars = new QBarSet(Plain(names[j]));
        for (qsizetype i = 1; i < table.size(); ++i)
            bars->append(table[i].value(j).toDouble());
        series->append(bars);
    }
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(Plain(set.valueTitle));
    valueAxis->setLabelFormat(QStringLiteral("%.10g"));
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    valueAxis->applyNiceNumbers();
}

void CDlgChart::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_chart->setGeometry(0, kBandHeight, event->size().width(), std::max(0, event->size().height() - kBandHeight));
}

const QImage& CDlgChart::TakePicture()
{
    m_picture = m_chart->grab().toImage();
    return m_picture;
}

void CDlgChart::OnPreview()
{
    if (!TakePicture().isNull())
        CBitmapPrint::PreviewBitmap(m_picture);
}

void CDlgChart::OnPrint()
{
    if (!TakePicture().isNull())
        CBitmapPrint::PrintBitmap(m_picture);
}

void CDlgChart::reject()
{
    // A maximised window keeps the place it returns to.
    CIniSection(QStringLiteral("LastPos")).WriteRect(LastPosKey(), isMaximized() ? normalGeometry() : geometry());
    QDialog::reject();
}
