#pragma once
#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRect>
#include <QString>
#include <climits>

// An A4 page at 600 dpi that keeps where each text was drawn (from its start to its advance, on
// its baseline) and where the rules run, so that what is drawn can be held against the cells.
class RecordingPage : public QPaintDevice
{
public:
    struct Text {
        QString text;
        QFont font;
        qreal left;
        qreal right;
        qreal baseline;
    };

    // What a ruled table's cell shows: the texts drawn in it from left to right, and its edges.
    struct Cell {
        QList<Text> runs;
        int left = 0;
        int right = 0;
        QString Joined() const;
    };

    RecordingPage() : m_engine(*this) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QRect Rect() const { return QRect(0, 0, metric(PdmWidth), metric(PdmHeight)); }

    // The ruled rows of the table drawn on the page (not its title row), each cell by column:
    // the rules down the page are the cells' edges, those across it the rows'.
    QList<QList<Cell>> Rows() const;
    // The title row: the texts in the row's height above the first rule across, by the same cells.
    QList<Cell> Titles() const;

    QList<Text> texts;
    QList<int> verticalRules;
    QList<int> horizontalRules;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    // The texts whose baselines lie between top and bottom, by the cells between the rules down.
    QList<Cell> CellsBetween(int top, int bottom) const;

    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(RecordingPage& page) : QPaintEngine(AllFeatures), m_page(page) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawLines(const QLine* lines, int count) override;
        void drawTextItem(const QPointF& p, const QTextItem& item) override;
        Type type() const override { return User; }

    private:
        RecordingPage& m_page;
    };

    mutable Engine m_engine;
};
