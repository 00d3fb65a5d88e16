#pragma once
#include <QString>

// Path of the settings file.
QString IniPath();

// One integer setting: read from the ini file on first use, cached, written at once.
class COption
{
public:
    COption(const QString& section, const QString& key, int defaultValue);

    int Get();
    void Load();
    bool IsOn() { return Get() == 1; }
    // Writes the value at once; false, the option unchanged, when the settings file refuses it
    // (failure, when given, says why).
    bool SetInt(int value, QString* failure = nullptr);
    // The next read comes from the new section; a key missing there gives the declared default.
    void SetSection(const QString& section);
    void SetString(const QString& text);

    const QString& Section() const { return m_section; }
    const QString& Key() const { return m_key; }
    // Forget the cached value and go back to the declared default (used between tests).
    void Reset();

private:
    QString m_section;
    QString m_key;
    int m_value;
    bool m_loaded = false;
    int m_default;
};

// Placeholder section of the per-user options until the first login.
inline QString PlaceholderUserSection() { return QStringLiteral("__SECTION__"); }

extern COption g_optOneInstance;
extern COption g_optMoney4Digit;
extern COption g_optBasisDay;
extern COption g_optRunAutoupdate;
extern COption g_optCalMode;
extern COption g_optJango1;
extern COption g_optJango2;
extern COption g_optAppendSum;
extern COption g_optBackupMDB;
extern COption g_optTransMoneyFocus;
extern COption g_optUseItemAutocomp;
extern COption g_optLoginFillin;
extern COption g_optDollorDot;
extern COption g_optAllowZero;

// Moves the four per-user options to the user's own section.
void SwitchUserOptions(const QString& userId);
// Every global option back to its declared default and section, nothing cached.
void ResetAllOptions();
