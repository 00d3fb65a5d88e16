#pragma once
#include <QDialog>
#include <QImage>

class QChart;
class QChartView;
struct CChartData;

// "차트": the chart of a report's data set, a bar chart or a pie, filling the window below a
// band with the preview and print buttons. The window reopens where it was last closed.
class CDlgChart : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 156;
    // The chart types the data set chooses between.
    static constexpr int kTypeBar = 1;
    static constexpr int kTypePie = 14;
    // The height of the button band above the chart.
    static constexpr int kBandHeight = 40;

    // The data set stays the caller's and must outlive the window.
    explicit CDlgChart(const CChartData* chartData, QWidget* parent = nullptr);

    const CChartData* Data() const { return m_pData; }
    int ChartType() const { return m_nType; }
    QChartView* ChartView() const { return m_chart; }
    // Draws the chart as it is shown into the window's picture, which preview and print use.
    const QImage& TakePicture();

public slots:
    // Closing by the close box or Esc keeps the window's place.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The chart of the data set, for the view to own.
    QChart* BuildChart();
    void OnPreview();
    void OnPrint();

    const CChartData* m_pData;
    QChartView* m_chart = nullptr;
    int m_nType = kTypeBar;
    QImage m_picture;
};
