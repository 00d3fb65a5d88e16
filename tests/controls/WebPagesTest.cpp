/*
 * Checks which host the program's web addresses use and which addresses it agrees to open. The
 * parametrised suite writes one value to the sWebHost setting and expects either the tidied host
 * or the default, both from WebHost and inside the feedback and help addresses. The remaining
 * tests record what reaches the shell.
 */
#include "controls/WebPages.h"
#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "tests/support/ShellRecorder.h"

#include <gtest/gtest.h>

namespace {
// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores. A null setting means that nothing is written before the host is read.
struct HostCase {
    const char* name;
    const char* setting;
    const char* host; // nullptr: the default host
};

// Names the case in test listings instead of its bytes.
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class WebHostSetting : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(WebHostSetting, TakesOnlyAValidHostName)
{
    const HostCase& c = GetParam();
    if (c.setting)
        CIniSection(QStringLiteral("Main")).WriteString(QStringLiteral("sWebHost"), QString::fromUtf8(c.setting));
    const QString expected = c.host ? QString::fromUtf8(c.host) : DefaultWebHost();
    EXPECT_EQ(WebHost(), expected);
    EXPECT_EQ(FeedbackUrl().toString(), QStringLiteral("https://%1/velmor2/board/?id=12").arg(expected));
    EXPECT_EQ(OnlineHelpUrl().toString(), QStringLiteral("https://%1/pennywell/help/index.htm").arg(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WebHostSetting,
    ::testing::Values(HostCase{"Missing", nullptr, nullptr},
                      HostCase{"Plain", "help.example.org", "help.example.org"},
                      HostCase{"UpperCaseAndBlanks", "  Help.Example.ORG ", "help.example.org"},
                      HostCase{"AddressGivesItsHost", "https://help.example.org/any/path?q=1", "help.example.org"},
                      HostCase{"HttpAddress", "http://help.example.org", "help.example.org"},
                      HostCase{"OtherScheme", "javascript://help.example.org/%0Aalert(1)", nullptr},
                      HostCase{"FileScheme", "file:///etc/passwd", nullptr},
                      HostCase{"UserInfo", "https://user@evil.example", nullptr},
                      HostCase{"Port", "https://help.example.org:8443", nullptr},
                      HostCase{"Path", "help.example.org/evil", nullptr},
                      HostCase{"AtSign", "evil.example@help.example.org", nullptr},
                      HostCase{"Blank", "help example.org", nullptr},
                      HostCase{"LeadingHyphen", "-help.example.org", nullptr},
                      HostCase{"EmptyLabel", "help..example.org", nullptr},
                      HostCase{"IpAddress", "192.168.0.1", nullptr},
                      HostCase{"NonAscii", "도움말.example", nullptr},
                      HostCase{"TooLongLabel", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example", nullptr}),
    [](const ::testing::TestParamInfo<HostCase>& param) { return std::string(param.param.name); });

TEST(WebPages, OpensOnlyWebAddresses)
{
    ShellRecorder shell;
    EXPECT_TRUE(OpenWebPage(QUrl(QStringLiteral("https://help.example.org/a"))));
    EXPECT_TRUE(OpenWebPage(QUrl(QStringLiteral("http://help.example.org/a"))));
    EXPECT_FALSE(OpenWebPage(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(OpenWebPage(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(OpenWebPage(QUrl(QStringLiteral("https:///nohost"))));
    EXPECT_FALSE(OpenWebPage(QUrl()));
    // Exactly the two accepted addresses, in call order; a refused one returns false and leaves no
    // entry.
    EXPECT_EQ(shell.urls, (QStringList{QStringLiteral("https://help.example.org/a"), QStringLiteral("http://help.example.org/a")}));
}

TEST(WebPages, HelpPageOnlineOrLocal)
{
    ShellRecorder shell;
    OpenHelpPage(true);
    OpenHelpPage(false);
    // Has to stop the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(shell.urls.size(), 2);
    EXPECT_EQ(shell.urls[0], OnlineHelpUrl().toString());
    // Compared as a local path, which avoids depending on how a file address escapes the folder
    // name.
    EXPECT_EQ(QUrl(shell.urls[1]).toLocalFile(), ProgramFolder() + QStringLiteral("/help/index.htm"));
}
}
