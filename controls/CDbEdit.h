#pragma once
#include <QLineEdit>
#include <optional>

class CDlgCalc;

// The amount edit. Every change of the text reformats it (thousands separators, caret kept
// beside the same digit); "+" means ten thousand, "/" thousand or hundred, and "*" opens the
// mini calculator whose sum replaces the amount, from the keypad and the main keyboard alike.
// A key, a paste or a drop the amount cannot hold is refused whole, and a note beside the edit
// says why, so that no later key takes its place unseen.
class CDbEdit : public QLineEdit
{
    Q_OBJECT
public:
    // How the text is formed (m_dwStyle).
    enum Style : unsigned {
        StyleMaxLen = 1,      // cut to m_nMaxLen bytes (code page 949)
        StyleDigits = 2,      // only digits and ","
        StyleDecimal = 4,     // digits, "," and "."
        StyleNoMinus = 8,     // with 2 or 4: "-" dropped too
        StyleLowerBound = 16, // with 2 or 4: a value below m_dLower becomes m_dLower
        StyleUpperBound = 32, // with 2 or 4 and without 16: a value above m_dUpper becomes m_dUpper
        StyleMoney = 64,      // thousands separators, keypad keys and calculator
    };
    static constexpr unsigned DefaultStyle = StyleMoney | StyleDecimal;

    explicit CDbEdit(QWidget* parent = nullptr);

    // Sets the text; the change that follows formats it.
    void SetTextNoFormat(const QString& text);
    // Shows the amount as the book shows it (FormatMoney, the money options included; nothing for
    // 0 when emptyForZero) and remembers it, so that Amount() gives it back to all its decimals
    // while the text stays as shown.
    void SetAmount(double amount, bool emptyForZero = false);
    // The amount for the book: the one SetAmount gave while the text is as it showed it, else the
    // amount the text shows (FieldAmount).
    double Amount() const;
    // False when the text was changed to an amount the book cannot keep as shown (one of an
    // earlier build, cut by deleting digits but not yet within the rule): a save refuses it.
    bool HoldsKeptAmount() const;

    // "," removed, then read as a decimal number; 0 when there is none.
    static double ParseMoney(const QString& text);
    static int CountCommas(const QString& text);
    // The text the edit makes of what was typed (one reformat step, without the caret): with the
    // amount style the digits as typed, regrouped, a sign, a point or decimal zeros being typed
    // kept ("-0", "12.", "12.50").
    static QString FormatText(const QString& text, unsigned style, int maxLen = 0, double lower = 0, double upper = 0);
    // The amount text after an amount key (Qt::Key_Plus, Key_Slash); the text unchanged for others.
    // Nothing when the book would not keep the product.
    static std::optional<QString> KeypadAmount(const QString& text, int key);
    // Whether the style keeps every character of a typed text whole: the filter drops none, the
    // amount reads to its end (no "-" after the start, one ".", no "," after it) and, with the
    // amount style, the book keeps it as shown (KeepsShownAmount).
    static bool TakesText(const QString& text, unsigned style);
    // Whether the edit takes the change of its text from before to after (a key, a paste, a
    // drop, an undo): after is a text it takes whole, or the change only removed characters, so
    // that an amount outside the rule can be brought into it by deleting digits.
    static bool TakesEdit(const QString& before, const QString& after, unsigned style);
    // What a refused text is told beside the edit: that the book keeps no more of an amount, or
    // that the text is not one.
    static QString RefusalNote(const QString& text, unsigned style);
    // Whether the book keeps the amount of the text as the text shows it: no more decimals than
    // the book keeps (zeros being typed count), and an amount within KeepsAmount. A text that is
    // not yet a number ("", "-", ".") keeps nothing and passes.
    static bool KeepsShownAmount(const QString& text);

    int m_nMaxLen = 0;
    double m_dUpper = 0;
    double m_dLower = 0;
    unsigned m_dwStyle = DefaultStyle;
    // True while this edit's calculator is open (a grid cell editor must not end its edit then).
    bool m_bCalcOpen = false;

signals:
    // The text after formatting, once per change. Listen to this rather than textChanged, which
    // also reports the unformatted text that was typed.
    void amountChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Runs the calculator modally; tests replace it.
    virtual int ExecCalc(CDlgCalc& dialog);

private:
    void OnTextChanged(const QString& text);
    void OpenCalculator();
    // The text as it stood before the refused change, with its caret and selection.
    void Restore();
    // Said at the edit's lower left corner, without a box, so that typing goes on.
    void SayRefused(const QString& note);

    bool m_bFormatting = false;
    // A change the person made (textEdited) whose textChanged is still to come.
    bool m_bEdited = false;
    // While a typed key goes in: a paste, a drop or an insert must group its commas as an amount.
    bool m_bTyping = false;
    // The text as last formatted, and where its caret and selection stood.
    QString m_strShown;
    int m_nShownStart = 0;
    int m_nShownLength = 0;
    // What SetAmount filled in.
    double m_dFilled = 0;
    QString m_strFilled;
};
