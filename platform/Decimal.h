#pragma once
#include <QString>
#include <QStringView>
#include <optional>
#include <string>

// A decimal number held exactly as its digits. Amounts are summed, scaled and rounded in it, so
// that a result says what the digits say, not what a double makes of them.
class Decimal
{
public:
    // Zero.
    Decimal() = default;

    // An optional "-", digits with at most one point and at least one digit ("12", "-0.5", "3.",
    // ".25"); the decimals count as written, zeros at the end included. Nothing for other text.
    static std::optional<Decimal> Parse(QStringView text);
    // The shortest decimal that reads back as the double (0.1 is 0.1, not its binary value);
    // nothing for infinities and NaN.
    static std::optional<Decimal> FromDouble(double value);

    bool IsZero() const;
    bool IsNegative() const { return m_negative; }
    // Decimals as held (zeros at the end included).
    int Decimals() const { return m_scale; }
    // Digits from the first non-zero digit of the whole part (or from the point) to the last
    // decimal held: 1234.50 has 6, 0.05 has 2, 0 has 0.
    int Digits() const;

    // Without the zeros that end the fraction.
    Decimal Trimmed() const;
    Decimal Negated() const;
    Decimal Plus(const Decimal& other) const;
    // Times ten to the power places (places >= 0).
    Decimal Shifted(int places) const;
    // To the given decimals, halves away from zero; a number with fewer decimals is unchanged.
    Decimal Rounded(int decimals) const;
    // Its magnitude compared with that of other: -1, 0 or 1.
    int CompareMagnitude(const Decimal& other) const;

    // "-" when negative, the whole part ("0" when it has none), then the decimals held, padded
    // with zeros to at least minDecimals.
    QString ToText(int minDecimals = 0) const;
    // The double nearest the number.
    double ToDouble() const;

    bool operator==(const Decimal& other) const;

private:
    Decimal(bool negative, std::string digits, int scale);
    void Normalize();
    // The magnitude's digits with at least `scale` decimals, whole part padded to `wholeDigits`.
    std::string Aligned(int wholeDigits, int scale) const;

    bool m_negative = false;
    // Whole part then decimals; the whole part has at least one digit and no leading zero
    // unless it is "0".
    std::string m_digits = "0";
    int m_scale = 0;
};
