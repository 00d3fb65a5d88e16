// The print setup's fonts in a process of its own, started under the locale to test: the desktop's
// language picks the name each font is listed under once per process. Argument: the folder of the
// settings. The first page of the setup loads the stored print settings (the defaults where none
// are stored) and stores what it shows, as the setup's OK does. Prints one line for each of the
// header, list and footer fonts: the index and name of the entry chosen, the face stored, and the
// family the stored face resolves to (empty when no installed font has that name).
#include "output/CListPrintPage1.h"
#include "output/rules/ListPrintSettings.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSettings>
#include <cstdio>
#include <utility>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    NameTestApplication();
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, arguments[1]);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, arguments[1]);

    ListPrintSettings values = LoadListPrintSettings();
    CListPrintPage1 page;
    page.Load(values);
    page.Store(values);
    SaveListPrintSettings(values);
    const auto resolved = [](const QString& face) { return QFontDatabase::hasFamily(face) ? QFontInfo(QFont(face)).family() : QString(); };
    for (const auto& [combo, face] : {std::pair{"headFontCombo", values.headFace}, std::pair{"listFontCombo", values.listFace},
                                      std::pair{"footFontCombo", values.footFace}}) {
        const auto* chosen = page.findChild<QComboBox*>(QString::fromLatin1(combo));
        if (!chosen)
            return 3;
        std::printf("%d\t%s\t%s\t%s\n", chosen->currentIndex(), chosen->currentText().toUtf8().constData(), face.toUtf8().constData(),
                    resolved(face).toUtf8().constData());
    }
    return 0;
}
