#pragma once
#include <QRect>
#include <QString>

// Reads and writes one section of the ini file; caches nothing.
class CIniSection
{
public:
    explicit CIniSection(const QString& section, const QString& iniPath = QString());

    int GetInt(const QString& key, int defaultValue);
    QString GetString(const QString& key, const QString& defaultValue = QString());
    // Four integers "left,top,right,bottom"; anything else is the empty rectangle (all 0).
    QRect GetRect(const QString& key);

    void WriteInt(const QString& key, int value);
    void WriteString(const QString& key, const QString& text);
    void WriteRect(const QString& key, const QRect& rect);

private:
    QString m_section;
    QString m_path;
};

// A rectangle held as left, top, right, bottom edges, as the ini file stores it.
QRect RectFromEdges(int left, int top, int right, int bottom);
void EdgesOfRect(const QRect& rect, int* left, int* top, int* right, int* bottom);

int GetIniInt(const QString& section, const QString& key, int defaultValue, const QString& iniPath = QString());
// Its twin: writes the value as a decimal text, at once.
void WriteIniInt(const QString& section, const QString& key, int value, const QString& iniPath = QString());
