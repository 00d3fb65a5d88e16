/*
 * Runs pdftotext with "-" as its output, which is standard output; a run over 30 seconds or a
 * non-zero exit gives an empty text.
 */
#include "tests/support/gui/PdfText.h"

#include <QProcess>

QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
