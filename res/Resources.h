#pragma once
#include <QString>

// Paths of the built-in pictures.
namespace Res {
// The ten toolbar pictures side by side, 16 pixels square each (and the same at twice the size).
inline QString ToolbarStrip() { return QStringLiteral(":/pictures/toolbar.png"); }
inline QString ToolbarStrip2x() { return QStringLiteral(":/pictures/toolbar@2x.png"); }
// The calendar's item pictures (expense, income, transfer), 16 pixels square (and twice).
inline QString CalendarItemStrip(bool twice = false)
{
    return twice ? QStringLiteral(":/pictures/calitems@2x.png") : QStringLiteral(":/pictures/calitems.png");
}
// The day panes' toolbar pictures: expense, income, transfer, delete, change, help.
inline QString DayPaneStrip(bool twice = false)
{
    return twice ? QStringLiteral(":/pictures/daypane@2x.png") : QStringLiteral(":/pictures/daypane.png");
}
// The program's icon at 16, 32, 48, 64 and 128 pixels.
QString ProgramIcon(int size);
}
