#pragma once
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

class Decimal;

// An amount exact to four decimals, held as ten-thousandths in 128 bits, so that a sum of any
// number of amounts stays exact where a double would lose the digits past its fifteenth.
class Money
{
public:
    __extension__ typedef __int128 Units;
    static constexpr int kDecimals = 4;

    // Zero.
    Money() = default;
    static Money FromUnits(Units units);
    static Money FromInteger(long long whole);
    // What an amount stored as a double stands for: its shortest decimal (the digits that read
    // back as it), rounded to four decimals with halves away from zero. Nothing for infinities,
    // NaN and doubles past the range.
    static std::optional<Money> FromDouble(double value);
    // The decimal rounded to four decimals with halves away from zero; nothing past the range.
    static std::optional<Money> FromDecimal(const Decimal& value);
    // Text as Decimal::Parse reads it (optional "-", digits, at most one point), rounded to four
    // decimals; nothing for other text.
    static std::optional<Money> Parse(QStringView text);

    Units ToUnits() const { return m_units; }
    // The double nearest the amount; FromDouble gives the amount back whenever FitsDouble.
    double ToDouble() const;
    Decimal ToDecimal() const;
    // At most 15 digits (the zeros that end the fraction not counted): a double keeps it exactly,
    // so the book can store it and read the same digits back.
    bool FitsDouble() const;

    bool IsZero() const { return m_units == 0; }
    bool IsNegative() const { return m_units < 0; }
    // To the given decimals (0 to 4), halves away from zero.
    Money Rounded(int decimals) const;
    // The share of one of `parts` equal parts (parts > 0), to four decimals, halves away from zero.
    Money DividedBy(int parts) const;
    // The quotient of the amount by whole (not zero), cut after `decimals` decimals: exact for
    // amounts of any size, where a double would round before the digits are seen.
    Decimal Over(const Money& whole, int decimals) const;

    // "-" when negative, the whole part ("0" when it has none), then the decimals: with
    // decimals < 0 as many as it holds (at most four, none that end in zero); else exactly that
    // many, rounded with halves away from zero.
    QString ToText(int decimals = -1) const;

    Money operator-() const { return FromUnits(-m_units); }
    Money operator+(const Money& other) const { return FromUnits(m_units + other.m_units); }
    Money operator-(const Money& other) const { return FromUnits(m_units - other.m_units); }
    Money& operator+=(const Money& other)
    {
        m_units += other.m_units;
        return *this;
    }
    Money& operator-=(const Money& other)
    {
        m_units -= other.m_units;
        return *this;
    }
    bool operator==(const Money& other) const { return m_units == other.m_units; }
    std::strong_ordering operator<=>(const Money& other) const { return m_units <=> other.m_units; }

private:
    Units m_units = 0;
};
