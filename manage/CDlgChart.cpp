#include "manage/CDlgChart.h"

#include "controls/Widgets.h"
#include "manage/rules/CChartData.h"
#include "manage/rules/ReportRules.h"
#include "output/CBitmapPrint.h"
// CPrinterJob.h returns its preview window inline: the class must be complete here.
#include "output/CViewPrintPreview.h"
#include "platform/CIniSection.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QResizeEvent>
#include <QValueAxis>
#include <cmath>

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

// Slices must never look alike: ten clearly different colours, then lighter ones of the same
// ten, then hues a golden angle apart, lighter and darker by turns.
QColor SliceColor(qsizetype index)
{
    static const QRgb kColors[] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf,
                                   0xaec7e8, 0xffbb78, 0x98df8a, 0xff9896, 0xc5b0d5, 0xc49c94, 0xf7b6d2, 0xc7c7c7, 0xdbdb8d, 0x9edae5};
    constexpr qsizetype kCount = sizeof kColors / sizeof kColors[0];
    if (index < kCount)
        return QColor(kColors[index]);
    const int hue = static_cast<int>(static_cast<double>(index - kCount) * 137.508) % 360;
    return QColor::fromHsv(hue, 170, index % 2 ? 150 : 225);
}

// The note under a pie: what the pie leaves out. It is part of the chart, so it is printed too.
void AddNote(QChart* chart, const QString& text)
{
    auto* note = new QGraphicsTextItem(chart);
    note->setPlainText(text);
    QFont font = chart->font();
    font.setPointSize(10);
    note->setFont(font);
    const QMargins margins = chart->margins();
    const auto place = [chart, note, margins] {
        const QRectF area = chart->rect();
        note->setTextWidth(std::max(40.0, area.width() - margins.left() - margins.right()));
        const qreal height = note->boundingRect().height();
        chart->setMargins(margins + QMargins(0, 0, 0, static_cast<int>(std::ceil(height))));
        note->setPos(area.left() + margins.left(), area.bottom() - margins.bottom() - height);
    };
    QObject::connect(chart, &QGraphicsWidget::geometryChanged, note, place);
    place();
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
    chart->setTitle(Plain(set.title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);

    if (m_nType == kTypePie) {
        const PieChart pie = PieOf(set);
        auto* series = new QPieSeries;
        QFont font = chart->font();
        font.setPointSize(10);
        for (const PieSlice& part : pie.slices) {
            QPieSlice* slice = series->append(part.share, part.value);
            slice->setColor(SliceColor(series->count() - 1));
            slice->setLabelFont(font);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelVisible(part.labelled);
        }
        chart->addSeries(series);
        // The legend names the categories with their shares; the slices show only the shares.
        const QList<QLegendMarker*> markers = chart->legend()->markers(series);
        for (qsizetype j = 0; j < markers.size() && j < pie.slices.size(); ++j) {
            const PieSlice& part = pie.slices[j];
            markers[j]->setLabel(Plain(part.share.isEmpty() ? part.name : QStringLiteral("%1 (%2)").arg(part.name, part.share)));
        }
        if (!pie.note.isEmpty())
            AddNote(chart, pie.note);
        return;
    }

    // The chart reads its data as texts, as the data set's table gives them.
    const QList<QStringList> table = ChartTable(set);
    const QStringList& names = table.first();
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
