/*
 * Reads a built-in UTF-8 resource; empty when it cannot be opened.
 */
#include "res/DefaultCodes.h"

#include <QFile>

QString DefaultCodeText()
{
    QFile file(QStringLiteral(":/codes/PW_CODE.TXT"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
