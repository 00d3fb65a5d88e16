/*
 * Holds the program's integer settings as global objects, each caching one ini value from its
 * first Get. SetInt writes to the file first and then updates the cache, while SetString,
 * SetSection and Reset drop the cache so that the next Get reads again. SwitchUserOptions moves
 * the per-user options to another section, and ResetAllOptions puts the globals back to their
 * starting state.
 */
#include "platform/COption.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"

QString IniPath()
{
    return GetAppPath(QStringLiteral("Pennywell.ini"));
}

// Stores its arguments and reads no file, since the globals below are built before main runs and
// the home folder may not be settled yet.
COption::COption(const QString& section, const QString& key, int defaultValue)
    : m_section(section), m_key(key), m_value(defaultValue), m_default(defaultValue)
{
}

int COption::Get()
{
    if (!m_loaded)
        Load();
    return m_value;
}

void COption::Load()
{
    m_loaded = true;
    // The current m_value is the fallback for a missing key. SetSection and Reset therefore
    // restore the default before the next load.
    m_value = IniFile::ReadInt(IniPath(), m_section, m_key, m_value);
}

bool COption::SetInt(int value, QString* failure)
{
    // Refused, the option keeps what the file holds.
    if (!IniFile::WriteString(IniPath(), m_section, m_key, QString::number(value), failure))
        return false;
    m_value = value;
    return true;
}

void COption::SetSection(const QString& section)
{
    m_section = section;
    // Without this, a key missing in the new section would show the former user's value.
    m_value = m_default;
    m_loaded = false;
}

void COption::SetString(const QString& text)
{
    IniFile::WriteString(IniPath(), m_section, m_key, text);
    m_loaded = false;
}

void COption::Reset()
{
    m_value = m_default;
    m_loaded = false;
}

// Construction order is the order of the list of options.
COption g_optOneInstance(QStringLiteral("Main"), QStringLiteral("bOneInstance"), 1);
COption g_optMoney4Digit(QStringLiteral("Main"), QStringLiteral("Money4Digit"), 0);
COption g_optBasisDay(QStringLiteral("Main"), QStringLiteral("bBasisDay"), 1);
COption g_optRunAutoupdate(QStringLiteral("Main"), QStringLiteral("bRunAutoupdate"), 1);
COption g_optCalMode(PlaceholderUserSection(), QStringLiteral("iCalMode"), 0);
COption g_optJango1(PlaceholderUserSection(), QStringLiteral("iJango1"), -1);
COption g_optJango2(PlaceholderUserSection(), QStringLiteral("iJango2"), -1);
COption g_optAppendSum(PlaceholderUserSection(), QStringLiteral("bAppendSum"), 1);
COption g_optBackupMDB(QStringLiteral("Main"), QStringLiteral("bBackupMDB"), 1);
COption g_optTransMoneyFocus(QStringLiteral("Main"), QStringLiteral("bTransMoneyFocus"), 0);
COption g_optUseItemAutocomp(QStringLiteral("Main"), QStringLiteral("bUseItemAutocomp"), 1);
COption g_optLoginFillin(QStringLiteral("Main"), QStringLiteral("bLoginFillin"), 0);
COption g_optDollorDot(QStringLiteral("Main"), QStringLiteral("bDollorDot"), 0);
COption g_optAllowZero(QStringLiteral("Main"), QStringLiteral("bAllowZero"), 0);

namespace {
// An option declared with the placeholder section belongs in this list, or it stays there after a
// login.
COption* const kPerUser[] = {&g_optCalMode, &g_optJango1, &g_optJango2, &g_optAppendSum};
COption* const kAll[] = {&g_optOneInstance, &g_optMoney4Digit, &g_optBasisDay, &g_optRunAutoupdate,
                         &g_optCalMode, &g_optJango1, &g_optJango2, &g_optAppendSum,
                         &g_optBackupMDB, &g_optTransMoneyFocus, &g_optUseItemAutocomp,
                         &g_optLoginFillin, &g_optDollorDot, &g_optAllowZero};
}

void SwitchUserOptions(const QString& userId)
{
    for (COption* option : kPerUser)
        option->SetSection(userId);
}

void ResetAllOptions()
{
    for (COption* option : kAll)
        option->Reset();
    // Reset keeps an option's section, so the per-user ones are moved back separately.
    SwitchUserOptions(PlaceholderUserSection());
}
