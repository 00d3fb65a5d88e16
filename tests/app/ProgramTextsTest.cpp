/*
 * Scans the program's source and resource files line by line for its Korean name followed directly
 * by a particle that only fits after a vowel. A second test reads the list print footer before and
 * after one is stored in the settings.
 */
#include "output/rules/ListPrintSettings.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
const QString kName = QStringLiteral("페니웰");

// "페니웰" ends in a consonant: the particles for a final vowel read wrong after it.
struct Particle {
    const char* wrong;
    const char* right;
};
// The left form is searched for; the right one only completes the failure message.
constexpr Particle kParticles[] = {
    {"가", "이"}, {"를", "을"}, {"는", "은"}, {"와", "과"}, {"란", "이란"}, {"라", "이라"}, {"랑", "이랑"}, {"야", "이야"}, {"나", "이나"},
};

// Every text the program ships: its sources and resources, not the tests.
QStringList ShippedFiles()
{
    const QDir root(QStringLiteral(PW_SOURCE_DIR));
    QStringList files;
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The tests hold wrong forms on purpose, such as the saved footer below, and would fail
        // the scan.
        if (folder == QLatin1String("tests") || folder.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.TXT")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

TEST(ProgramTexts, TheNameTakesTheParticlesOfAFinalConsonant)
{
    const QStringList files = ShippedFiles();
    // Guards against a wrong root: with an empty list the loop would check nothing and still pass.
    ASSERT_TRUE(files.contains(QStringLiteral(PW_SOURCE_DIR "/app/CPWBApp.cpp")));
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            for (const Particle& particle : kParticles) {
                // For the pair 를/을 this searches for "페니웰를" and reports "페니웰을" as its replacement.
                // A space or quote after the name prevents a match.
                const QString wrong = kName + QString::fromUtf8(particle.wrong);
                EXPECT_FALSE(text.contains(wrong)) << path.toStdString() << ":" << line << ": " << wrong.toStdString() << " for "
                                                   << (kName + QString::fromUtf8(particle.right)).toStdString();
            }
        }
    }
}

TEST(ProgramTexts, TheFooterDefaultReadsRightAndAStoredFooterStays)
{
    // Must come before the setValue below, as the default only shows while no footer is stored.
    EXPECT_EQ(LoadListPrintSettings().pageFooter, QStringLiteral("페니웰이 인쇄함 (_DATE_ _TIME_)"));
    // What a user saved is the user's own text, whatever it says.
    const QString saved = QStringLiteral("페니웰가 인쇄함 (_DATE_ _TIME_)");
    QSettings().setValue(QStringLiteral("Print Setting/csPageFooter"), saved);
    EXPECT_EQ(LoadListPrintSettings().pageFooter, saved);
}
}
