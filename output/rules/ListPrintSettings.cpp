/*
 * Moves the list printing settings field by field between a ListPrintSettings value and QSettings.
 * Loading and saving spell out the same keys separately, so a key renamed on one side only would
 * make its field come back as the default.
 */
#include "output/rules/ListPrintSettings.h"

#include <QSettings>

namespace {
// Used by both directions, so that they address the same entries, such as "Print Setting/iFtHead".
QString Group()
{
    return QStringLiteral("Print Setting");
}
}

ListPrintSettings LoadListPrintSettings()
{
    // Holds the fallbacks: while "iFtPrint" is not stored, for example, listSize comes back as 8.
    const ListPrintSettings defaults;
    ListPrintSettings s;
    QSettings settings;
    settings.beginGroup(Group());
    s.margins.left = settings.value(QStringLiteral("rcMarginMM.left"), defaults.margins.left).toInt();
    s.margins.right = settings.value(QStringLiteral("rcMarginMM.right"), defaults.margins.right).toInt();
    s.margins.top = settings.value(QStringLiteral("rcMarginMM.top"), defaults.margins.top).toInt();
    s.margins.bottom = settings.value(QStringLiteral("rcMarginMM.bottom"), defaults.margins.bottom).toInt();
    s.headFace = settings.value(QStringLiteral("csFtHead"), defaults.headFace).toString();
    s.footFace = settings.value(QStringLiteral("csFtFoot"), defaults.footFace).toString();
    s.listFace = settings.value(QStringLiteral("csFtPrint"), defaults.listFace).toString();
    // The default covers only a missing key; stored text that is no number gives 0.
    s.headSize = settings.value(QStringLiteral("iFtHead"), defaults.headSize).toInt();
    s.footSize = settings.value(QStringLiteral("iFtFoot"), defaults.footSize).toInt();
    s.listSize = settings.value(QStringLiteral("iFtPrint"), defaults.listSize).toInt();
    s.pageHead = settings.value(QStringLiteral("csPageHead"), defaults.pageHead).toString();
    s.pageFooter = settings.value(QStringLiteral("csPageFooter"), defaults.pageFooter).toString();
    s.page = settings.value(QStringLiteral("csPage"), defaults.page).toString();
    return s;
}

void SaveListPrintSettings(const ListPrintSettings& s)
{
    // Being local, it writes pending changes when it is destroyed at the end of the function, so
    // no sync call is needed.
    QSettings settings;
    settings.beginGroup(Group());
    // Fields equal to their defaults are stored too, so a default changed later in the struct does
    // not replace a value saved before.
    settings.setValue(QStringLiteral("rcMarginMM.left"), s.margins.left);
    settings.setValue(QStringLiteral("rcMarginMM.right"), s.margins.right);
    settings.setValue(QStringLiteral("rcMarginMM.top"), s.margins.top);
    settings.setValue(QStringLiteral("rcMarginMM.bottom"), s.margins.bottom);
    settings.setValue(QStringLiteral("csFtHead"), s.headFace);
    settings.setValue(QStringLiteral("csFtFoot"), s.footFace);
    settings.setValue(QStringLiteral("csFtPrint"), s.listFace);
    settings.setValue(QStringLiteral("iFtHead"), s.headSize);
    settings.setValue(QStringLiteral("iFtFoot"), s.footSize);
    settings.setValue(QStringLiteral("iFtPrint"), s.listSize);
    settings.setValue(QStringLiteral("csPageHead"), s.pageHead);
    settings.setValue(QStringLiteral("csPageFooter"), s.pageFooter);
    settings.setValue(QStringLiteral("csPage"), s.page);
}
