/*
 * Puts the size into the icon's path without checking that such a picture exists.
 */
#include "res/Resources.h"

QString Res::ProgramIcon(int size)
{
    return QStringLiteral(":/pictures/pennywell-%1.png").arg(size);
}
