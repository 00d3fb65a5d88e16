#pragma once
#include <QString>

// Paths of the built-in pictures.
namespace Res {
// The ten toolbar pictures side by side, 16 pixels square each (and the same at twice the size).
inline QString ToolbarStrip() { return QStringLiteral(":/pictures/toolbar.png"); }
inline QString ToolbarStrip2x() { return QStringLiteral(":/pictures/toolbar@2x.png"); }
// The program's icon at 16, 32, 48, 64 and 128 pixels.
QString ProgramIcon(int size);
}
