#pragma once
#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the report page hands to the chart window: row labels (the x axis, or the one label of a
// pie), one value list per series with a value for every label, the title and the chart's type.
struct CChartData {
    QStringList labels;
    QStringList seriesNames;
    QString title;
    // In the order of seriesNames; each holds one value per label, in label order.
    QList<QList<double>> values;
    // The exact amounts the values were drawn from, where they came from a report (AppendAmount):
    // the figures the chart prints are worked out from these.
    QList<QList<Money>> amounts;
    bool pie = false;
    // Keep the chart type the window opens with (the monthly charts).
    bool keepType = true;
    // The title of the value axis: "Won", or "만원" for values in units of 10,000.
    QString valueTitle = QStringLiteral("Won");

    void AddLabel(const QString& label) { labels.append(label); }
    // Appends a series and returns its empty value list for the caller to fill; the reference
    // holds until the next series is added.
    QList<double>& AddSeries(const QString& name)
    {
        seriesNames.append(name);
        amounts.append(QList<Money>());
        values.append(QList<double>());
        return values.last();
    }
    // Appends an amount to the last series, with its value in units of `unit`.
    void AppendAmount(const Money& amount, double unit = 1)
    {
        amounts.last().append(amount);
        values.last().append(amount.ToDouble() / unit);
    }
};
