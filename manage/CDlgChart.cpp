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
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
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

// Under a pie: its legend, every entry whole with its share in as many rows as it needs, then the
// note of what the pie leaves out. Both belong to the chart, so the printed picture has them too.
class PieFooter : public QObject
{
public:
    PieFooter(QChart* chart, const PieChart& pie, const QList<QColor>& colors) : QObject(chart), m_chart(chart), m_base(chart->margins())
    {
        QFont font = chart->font();
        font.setPointSize(10);
        m_line = QFontMetricsF(font).height();
        m_swatch = std::round(m_line / 2);
        for (qsizetype i = 0; i < pie.slices.size(); ++i) {
            const PieSlice& part = pie.slices[i];
            auto* swatch = new QGraphicsRectItem(0, 0, m_swatch, m_swatch, chart);
            swatch->setBrush(colors.value(i));
            swatch->setPen(Qt::NoPen);
            auto* label = new QGraphicsTextItem(chart);
            label->setObjectName(QStringLiteral("legendLabel"));
            label->setFont(font);
            label->document()->setDocumentMargin(0);
            label->setPlainText(part.share.isEmpty() ? part.name : QStringLiteral("%1 (%2)").arg(part.name, part.share));
            m_entries.append({swatch, label});
        }
        if (!pie.note.isEmpty()) {
            m_note = new QGraphicsTextItem(chart);
            m_note->setObjectName(QStringLiteral("pieNote"));
            m_note->setFont(font);
            m_note->setPlainText(pie.note);
        }
        connect(chart, &QGraphicsWidget::geometryChanged, this, &PieFooter::Place);
        Place();
    }

private:
    struct Entry {
        QGraphicsRectItem* swatch;
        QGraphicsTextItem* label;
    };
    static constexpr qreal kSwatchGap = 6;
    static constexpr qreal kColumnGap = 16;
    static constexpr qreal kRowGap = 4;

    void Place()
    {
        const QRectF area = m_chart->rect();
        // Laid out once the chart has its size: a footer for no width at all would be very tall,
        // and the chart never smaller than its margins.
        if (area.isEmpty())
            return;
        const qreal left = area.left() + m_base.left();
        const qreal width = std::max(1.0, area.width() - m_base.left() - m_base.right());
        // Every entry as wide as the widest, so that they stand in columns; a name wider than the
        // chart wraps rather than being cut.
        qreal widest = 0;
        for (const Entry& entry : m_entries) {
            entry.label->setTextWidth(-1);
            widest = std::max(widest, entry.label->boundingRect().width());
        }
        const qreal textWidth = std::min(widest, std::max(1.0, width - m_swatch - kSwatchGap));
        const qreal entryWidth = m_swatch + kSwatchGap + textWidth;
        const auto count = static_cast<int>(m_entries.size());
        const int columns = std::clamp(static_cast<int>((width + kColumnGap) / (entryWidth + kColumnGap)), 1, std::max(count, 1));
        const qreal used = columns * entryWidth + (columns - 1) * kColumnGap;
        const qreal x0 = left + std::max(0.0, (width - used) / 2);

        QList<qreal> rowHeights;
        for (int i = 0; i < count; ++i) {
            QGraphicsTextItem* label = m_entries[i].label;
            if (label->boundingRect().width() > textWidth)
                label->setTextWidth(textWidth);
            if (i % columns == 0)
                rowHeights.append(0);
            rowHeights.last() = std::max(rowHeights.last(), label->boundingRect().height());
        }
        qreal legendHeight = 0;
        for (const qreal height : rowHeights)
            legendHeight += height + kRowGap;
        qreal noteHeight = 0;
        if (m_note) {
            m_note->setTextWidth(width);
            noteHeight = m_note->boundingRect().height();
        }
        const qreal footer = legendHeight + noteHeight;
        m_chart->setMargins(m_base + QMargins(0, 0, 0, static_cast<int>(std::ceil(footer))));
        // The pie makes room at once, not at the next turn of the event loop: a picture taken
        // right after a resize shows it in its place.
        if (QGraphicsLayout* layout = m_chart->layout())
            layout->activate();

        qreal y = area.bottom() - m_base.bottom() - footer;
        for (int i = 0; i < count; ++i) {
            const int row = i / columns;
            if (i % columns == 0 && i > 0)
                y += rowHeights[row - 1] + kRowGap;
            const qreal x = x0 + (i % columns) * (entryWidth + kColumnGap);
            const Entry& entry = m_entries[i];
            // The swatch beside the first line of its text.
            entry.swatch->setPos(x, y + (m_line - m_swatch) / 2);
            entry.label->setPos(x + m_swatch + kSwatchGap, y);
        }
        if (m_note)
            m_note->setPos(left, area.bottom() - m_base.bottom() - noteHeight);
    }

    QChart* m_chart;
    const QMargins m_base;
    // The height of a line of the legend's text, and the side of a colour swatch.
    qreal m_line = 0;
    qreal m_swatch = 0;
    QList<Entry> m_entries;
    QGraphicsTextItem* m_note = nullptr;
};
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

    // Made with its chart: a view made without one makes a chart of its own, which setChart
    // would leave behind undeleted.
    m_chart = new QChartView(BuildChart(), this);
    m_chart->setObjectName(QStringLiteral("chartView"));
    SetControlId(m_chart, 1095);
    m_chart->setRenderHint(QPainter::Antialiasing);

    // The template's 508 × 332 dialog units.
    resize(889, 581);
    const QRect saved = CIniSection(QStringLiteral("LastPos")).GetRect(LastPosKey());
    if (!saved.isEmpty() && OnSomeScreen(saved))
        setGeometry(saved);
}

QChart* CDlgChart::BuildChart()
{
    auto* chart = new QChart;
    if (!m_pData)
        return chart;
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
        QList<QColor> colors;
        for (const PieSlice& part : pie.slices) {
            QPieSlice* slice = series->append(part.share, part.value);
            colors.append(SliceColor(series->count() - 1));
            slice->setColor(colors.last());
            slice->setLabelFont(font);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelVisible(part.labelled);
        }
        chart->addSeries(series);
        // The legend names the categories with their shares; the slices show only the shares.
        // The chart's own legend keeps to one row and cuts the names short.
        chart->legend()->hide();
        new PieFooter(chart, pie, colors);
        return chart;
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
    return chart;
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
