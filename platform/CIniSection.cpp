/*
 * Turns integers, texts and rectangles into the texts of one ini section and back. Nothing is held
 * between calls: reads and writes go straight to IniFile with the path and section fixed at
 * construction. WriteInt, WriteRect and WriteIniInt end in WriteString, so its refusal of the
 * secret section covers them too, while reads are not filtered.
 */
#include "platform/CIniSection.h"

#include "platform/COption.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

#include <QStringList>

namespace {
// Remembered passwords live in the secret store; this section never reaches the file.
bool IsSecretSection(const QString& section)
{
    // Section names match in any case here, so "user" and "USER" are held back as well.
    return section.compare(QStringLiteral("User"), Qt::CaseInsensitive) == 0;
}
}

CIniSection::CIniSection(const QString& section, const QString& iniPath)
    : m_section(section), m_path(iniPath.isEmpty() ? IniPath() : iniPath)
{
}

int CIniSection::GetInt(const QString& key, int defaultValue)
{
    return IniFile::ReadInt(m_path, m_section, key, defaultValue);
}

QString CIniSection::GetString(const QString& key, const QString& defaultValue)
{
    // Values longer than the largest buffer of the old reader are cut there.
    constexpr qsizetype kLongest = 10239;
    return IniFile::ReadString(m_path, m_section, key, defaultValue).left(kLongest);
}

QRect CIniSection::GetRect(const QString& key)
{
    const QString text = GetString(key);
    if (text.isEmpty())
        return QRect();
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 4)
        return QRect();
    // Parts after the fourth are ignored.
    return RectFromEdges(ParseLeadingInt(parts[0]), ParseLeadingInt(parts[1]), ParseLeadingInt(parts[2]), ParseLeadingInt(parts[3]));
}

void CIniSection::WriteInt(const QString& key, int value)
{
    WriteString(key, QString::number(value));
}

void CIniSection::WriteString(const QString& key, const QString& text)
{
    if (IsSecretSection(m_section))
        return;
    IniFile::WriteString(m_path, m_section, key, text);
}

void CIniSection::WriteRect(const QString& key, const QRect& rect)
{
    int l = 0, t = 0, r = 0, b = 0;
    EdgesOfRect(rect, &l, &t, &r, &b);
    WriteString(key, QStringLiteral("%1,%2,%3,%4").arg(l).arg(t).arg(r).arg(b));
}

QRect RectFromEdges(int left, int top, int right, int bottom)
{
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        return QRect();
    // The right and bottom edges lie one past the last pixel, while QRect counts the last pixel
    // in: edges 10,20,110,70 give right() 109 and bottom() 69, a size of 100 by 50.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void EdgesOfRect(const QRect& rect, int* left, int* top, int* right, int* bottom)
{
    // A QRect is null when its width and height are both 0, so an empty one loses its position and
    // is stored as "0,0,0,0", which RectFromEdges turns back into QRect().
    if (rect.isNull()) {
        *left = *top = *right = *bottom = 0;
        return;
    }
    *left = rect.left();
    *top = rect.top();
    *right = rect.right() + 1;
    *bottom = rect.bottom() + 1;
}

int GetIniInt(const QString& section, const QString& key, int defaultValue, const QString& iniPath)
{
    return IniFile::ReadInt(iniPath.isEmpty() ? IniPath() : iniPath, section, key, defaultValue);
}

void WriteIniInt(const QString& section, const QString& key, int value, const QString& iniPath)
{
    CIniSection(section, iniPath).WriteInt(key, value);
}
