#pragma once
#include <QMap>
#include <QString>
#include <QtGlobal>

// A colour as plain red, green and blue (0xRRGGBB), so the store needs no GUI types.
using ListColor = quint32;

constexpr ListColor ListRgb(int red, int green, int blue)
{
    return (static_cast<ListColor>(red & 0xff) << 16) | (static_cast<ListColor>(green & 0xff) << 8)
        | static_cast<ListColor>(blue & 0xff);
}

// Keys of the colour map of a report list: "column,row" for a cell, "*,row" for a row and
// "column,*" for a column. Positions are those at the time the colour is set; colours stay
// with positions when rows move.
namespace ListColorKey {
inline QString Cell(int row, int column)
{
    return QStringLiteral("%1,%2").arg(column).arg(row);
}
inline QString Row(int row)
{
    return QStringLiteral("*,%1").arg(row);
}
inline QString Column(int column)
{
    return QStringLiteral("%1,*").arg(column);
}
}

// The background colours of a report list by key.
class ListColorMap
{
public:
    void Set(const QString& key, ListColor color) { m_colors.insert(key, color); }
    void Clear() { m_colors.clear(); }
    bool IsEmpty() const { return m_colors.isEmpty(); }

    bool Lookup(const QString& key, ListColor* color) const
    {
        const auto found = m_colors.constFind(key);
        if (found == m_colors.constEnd())
            return false;
        *color = found.value();
        return true;
    }
    bool Cell(int row, int column, ListColor* color) const { return Lookup(ListColorKey::Cell(row, column), color); }
    bool Row(int row, ListColor* color) const { return Lookup(ListColorKey::Row(row), color); }
    bool Column(int column, ListColor* color) const { return Lookup(ListColorKey::Column(column), color); }
    // What a cell is drawn on: its own colour, else its row's, else its column's.
    bool Background(int row, int column, ListColor* color) const
    {
        return !IsEmpty() && (Cell(row, column, color) || Row(row, color) || Column(column, color));
    }

private:
    QMap<QString, ListColor> m_colors;
};
