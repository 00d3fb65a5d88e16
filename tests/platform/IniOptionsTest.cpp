/*
 * Tests the INI file layer from three heights: CIniSection for a named section, IniFile for direct
 * access by path, and the global g_opt options, which cache what they read. Tests often write at
 * one height and read at another, so a value held only in memory would be noticed. The options are
 * globals shared by the tests, so results depend on what is already cached;
 * MissingFileGivesDefaults needs an absent file and options without values.
 */
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/IniFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened reads as an empty string, the same as an empty file.
QString ReadIni()
{
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

TEST(Ini, MissingFileGivesDefaults)
{
    EXPECT_EQ(g_optOneInstance.Get(), 1);
    EXPECT_EQ(g_optBasisDay.Get(), 1);
    EXPECT_EQ(g_optJango1.Get(), -1);
    EXPECT_EQ(CIniSection(QStringLiteral("LastPos")).GetString(QStringLiteral("sLastUser")), QString());
    EXPECT_TRUE(CIniSection(QStringLiteral("LastPos")).GetRect(QStringLiteral("rcPos")).isNull());
    // Checked after the getters above, since reading defaults must not create the file.
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST(Ini, ValuesRoundTripWhateverTheCase)
{
    CIniSection main(QStringLiteral("Main"));
    main.WriteInt(QStringLiteral("bZoomed"), -1);
    const QString longText(2000, QLatin1Char('x'));
    main.WriteString(QStringLiteral("Long"), longText);
    CIniSection lower(QStringLiteral("main"));
    // The fallback 5 differs from the stored -1, so a lookup that missed the key because of its
    // case would show.
    EXPECT_EQ(lower.GetInt(QStringLiteral("BZOOMED"), 5), -1);
    EXPECT_EQ(lower.GetString(QStringLiteral("long")), longText);
    lower.WriteInt(QStringLiteral("bzoomed"), 7);
    EXPECT_EQ(main.GetInt(QStringLiteral("bZoomed"), 0), 7);
    // One section, one key: the lower-case write replaced the value in place.
    EXPECT_EQ(ReadIni().count(QStringLiteral("[")), 1);
    // The search text matches the tail of both bZoomed= and bzoomed=, so a second key added by the
    // lower-case write would make the count 2.
    EXPECT_EQ(ReadIni().count(QStringLiteral("ZOOMED="), Qt::CaseInsensitive), 1);
}

TEST(Ini, IntegersReadLikeTheOldReader)
{
    struct Case { const char* text; int expected; };
    // Reading takes the leading integer and ignores what follows, so "12abc" gives 12. Text
    // without a number, even an empty value, gives 0 and not the fallback 99, because the key does
    // exist.
    const Case cases[] = {{"42", 42}, {"-1", -1}, {"+3", 3}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"  8", 8}};
    CIniSection section(QStringLiteral("Main"));
    for (const Case& c : cases) {
        section.WriteString(QStringLiteral("k"), QString::fromUtf8(c.text));
        EXPECT_EQ(section.GetInt(QStringLiteral("k"), 99), c.expected) << c.text;
    }
}

TEST(Ini, RectanglesNeedFourNumbers)
{
    CIniSection section(QStringLiteral("LastPos"));
    // The stored form is the four edges, not position and size. The right and bottom edges are
    // exclusive: 410 - 10 gives width 400 and 320 - 20 gives height 300.
    section.WriteRect(QStringLiteral("rcPos"), RectFromEdges(10, 20, 410, 320));
    EXPECT_EQ(section.GetString(QStringLiteral("rcPos")), QStringLiteral("10,20,410,320"));
    const QRect rect = section.GetRect(QStringLiteral("rcPos"));
    EXPECT_EQ(rect.left(), 10);
    EXPECT_EQ(rect.width(), 400);
    EXPECT_EQ(rect.height(), 300);
    section.WriteString(QStringLiteral("rcPos"), QStringLiteral("1,2,3"));
    EXPECT_TRUE(section.GetRect(QStringLiteral("rcPos")).isNull());
}

TEST(Ini, SecretSectionNeverReachesTheFile)
{
    // A write to this section must stay out of the INI text, unlike the writes to "Main" that the
    // round-trip test finds there.
    CIniSection(QStringLiteral("user")).WriteString(QStringLiteral("kim"), QStringLiteral("ABCDEF"));
    EXPECT_FALSE(ReadIni().contains(QStringLiteral("ABCDEF")));
}

TEST(Options, ReadLazilyAndWrittenAtOnce)
{
    // The file has to be written before the option's first Get, which reads the value and keeps
    // it.
    IniFile::WriteString(IniPath(), QStringLiteral("Main"), QStringLiteral("Money4Digit"), QStringLiteral("2"));
    EXPECT_EQ(g_optMoney4Digit.Get(), 2);
    // IsOn is not a test for non-zero: the value 2 does not count as on.
    EXPECT_FALSE(g_optMoney4Digit.IsOn());
    // Cached: a change of the file is not seen until the next load.
    IniFile::WriteString(IniPath(), QStringLiteral("Main"), QStringLiteral("Money4Digit"), QStringLiteral("1"));
    EXPECT_EQ(g_optMoney4Digit.Get(), 2);
    // Setting an option writes through to the file at once, so the direct read below, which
    // bypasses the cache, finds 1 and not its fallback 0.
    g_optAllowZero.SetInt(1);
    EXPECT_EQ(IniFile::ReadInt(IniPath(), QStringLiteral("MAIN"), QStringLiteral("bAllowZero"), 0), 1);
}

TEST(Options, SecondUserDoesNotInheritTheFirstUsersOptions)
{
    SwitchUserOptions(QStringLiteral("kim"));
    g_optJango1.SetInt(5);
    g_optCalMode.SetInt(1);
    EXPECT_EQ(g_optJango1.Get(), 5);

    // Switching must drop the values cached for the previous user: 5 and 1 give way to the
    // defaults -1 and 0.
    SwitchUserOptions(QStringLiteral("lee"));
    EXPECT_EQ(g_optJango1.Get(), -1);
    EXPECT_EQ(g_optCalMode.Get(), 0);
    EXPECT_EQ(g_optAppendSum.Get(), 1);

    // The first user's values come back, so the switch neither lost them nor overwrote them with
    // defaults.
    SwitchUserOptions(QStringLiteral("kim"));
    EXPECT_EQ(g_optJango1.Get(), 5);
    EXPECT_EQ(g_optCalMode.Get(), 1);
}
