#include "controls/CDbEdit.h"
#include "controls/CDlgCalc.h"
#include "platform/COption.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {
// Types a keypad key.
void KeypadKey(QWidget* edit, Qt::Key key)
{
    QTest::keyClick(edit, key, Qt::KeypadModifier);
}

// Types the same key on the main keyboard, where "+" and "*" are shifted.
void MainKey(QWidget* edit, Qt::Key key)
{
    QTest::keyClick(edit, key, key == Qt::Key_Slash ? Qt::NoModifier : Qt::ShiftModifier);
}

struct KeypadCase {
    const char* name;
    const char* before;
    Qt::Key key;
    const char* after;
    bool fourDigitGroups = false;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const KeypadCase& c, std::ostream* os) { *os << c.name; }

class DbEditKeypad : public ::testing::TestWithParam<KeypadCase>
{
};

TEST_P(DbEditKeypad, MultipliesAsSpokenFromEitherKeyboard)
{
    const KeypadCase& c = GetParam();
    if (c.fourDigitGroups)
        g_optMoney4Digit.SetInt(1);
    for (const auto& [keyboard, press] : {std::pair{"keypad", &KeypadKey}, std::pair{"main keyboard", &MainKey}}) {
        SCOPED_TRACE(keyboard);
        CDbEdit edit;
        edit.SetTextNoFormat(QString::fromUtf8(c.before));
        // The key acts on the whole amount, selected or not.
        edit.selectAll();
        press(&edit, c.key);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DbEditKeypad,
    ::testing::Values(
        KeypadCase{"PlusOnEmpty", "", Qt::Key_Plus, "10,000"},
        KeypadCase{"PlusOnZero", "0", Qt::Key_Plus, "10,000"},
        KeypadCase{"PlusOnThree", "3", Qt::Key_Plus, "30,000"},
        KeypadCase{"PlusOnTenThousandsStays", "30,000", Qt::Key_Plus, "30,000"},
        KeypadCase{"PlusBelowTenThousand", "9,999", Qt::Key_Plus, "99,990,000"},
        KeypadCase{"PlusOnDecimal", "1.5", Qt::Key_Plus, "15,000"},
        KeypadCase{"PlusOnNegative", "-3", Qt::Key_Plus, "-30,000"},
        KeypadCase{"PlusOnNegativeTenThousandsStays", "-30,000", Qt::Key_Plus, "-30,000"},
        KeypadCase{"PlusWithFourDigitGroups", "3", Qt::Key_Plus, "3,0000", true},
        KeypadCase{"DivideOnEmpty", "", Qt::Key_Slash, "1,000"},
        KeypadCase{"DivideOnZero", "0", Qt::Key_Slash, "1,000"},
        KeypadCase{"DivideOnOneDigit", "5", Qt::Key_Slash, "5,000"},
        KeypadCase{"DivideOnTwoDigits", "15", Qt::Key_Slash, "1,500"},
        KeypadCase{"DivideOnThreeDigitsStays", "150", Qt::Key_Slash, "150"},
        KeypadCase{"DivideCountsTheMinusSign", "-5", Qt::Key_Slash, "-500"},
        // Multiplied in decimal, and refused rather than rounded where the book would not keep it.
        KeypadCase{"PlusOnFourDecimals", "9,999.9999", Qt::Key_Plus, "99,999,999"},
        KeypadCase{"PlusOnTheSmallestAmount", "0.0001", Qt::Key_Plus, "1"},
        KeypadCase{"PlusPastTheBookIsRefused", "9,999.999999999990", Qt::Key_Plus, "9,999.999999999990"}),
    [](const ::testing::TestParamInfo<KeypadCase>& param) { return std::string(param.param.name); });

TEST(DbEdit, AmountKeysNeedMoneyStyle)
{
    for (const auto& press : {&KeypadKey, &MainKey}) {
        CDbEdit edit;
        edit.m_dwStyle = CDbEdit::StyleDecimal;
        edit.SetTextNoFormat(QStringLiteral("3"));
        press(&edit, Qt::Key_Plus);
        EXPECT_EQ(edit.text(), QStringLiteral("3"));
    }
}

struct TypedCase {
    const char* name;
    const char* before;
    int selectStart;
    int selectLength; // 0: the caret at selectStart
    const char* typed;
    const char* after;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class DbEditTyping : public ::testing::TestWithParam<TypedCase>
{
};

// A character the amount cannot hold whole leaves the amount as it was.
TEST_P(DbEditTyping, RefusedKeysLeaveTheAmount)
{
    const TypedCase& c = GetParam();
    CDbEdit edit;
    edit.SetTextNoFormat(QString::fromUtf8(c.before));
    edit.setSelection(c.selectStart, c.selectLength);
    for (const QChar typed : QString::fromUtf8(c.typed))
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(typed), Qt::NoModifier);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DbEditTyping,
    ::testing::Values(TypedCase{"DigitReplacesTheSelection", "1,234", 0, 5, "7", "7"},
                      TypedCase{"LetterKeepsTheSelection", "1,234", 0, 5, "x", "1,234"},
                      TypedCase{"HangulKeepsTheSelection", "1,234", 0, 5, "가", "1,234"},
                      TypedCase{"BlankKeepsTheSelection", "1,234", 0, 5, " ", "1,234"},
                      TypedCase{"MinusInTheMiddleKeepsTheDigits", "1,234", 3, 0, "-", "1,234"},
                      TypedCase{"MinusInFront", "1,234", 0, 0, "-", "-1,234"},
                      TypedCase{"SecondMinusInFront", "-1,234", 0, 0, "-", "-1,234"},
                      TypedCase{"SecondPointKeepsTheFraction", "12.5", 1, 0, ".", "12.5"},
                      TypedCase{"LettersBetweenDigits", "", 0, 0, "1a2b3", "123"},
                      // No more than the book keeps as shown: 15 digits, 4 decimals.
                      TypedCase{"FourteenWholeDigits", "", 0, 0, "12345678901234", "12,345,678,901,234"},
                      TypedCase{"FifteenWholeDigits", "", 0, 0, "123456789012345", "123,456,789,012,345"},
                      TypedCase{"SixteenWholeDigits", "", 0, 0, "1234567890123456", "123,456,789,012,345"},
                      TypedCase{"SeventeenWholeDigits", "", 0, 0, "12345678901234567", "123,456,789,012,345"},
                      TypedCase{"DigitInFrontOfFifteen", "123,456,789,012,345", 0, 0, "9", "123,456,789,012,345"},
                      TypedCase{"DigitOverTheSelectionOfFifteen", "123,456,789,012,345", 0, 1, "9", "923,456,789,012,345"},
                      TypedCase{"FiveDecimals", "", 0, 0, "0.12345", "0.1234"},
                      TypedCase{"SixDecimals", "", 0, 0, "0.123456", "0.1234"},
                      TypedCase{"SevenDecimals", "", 0, 0, "1.1234567", "1.1234"},
                      TypedCase{"FifthDecimalZero", "", 0, 0, "2.50000", "2.5000"},
                      TypedCase{"FifteenDigitsWithDecimals", "", 0, 0, "12345678901.2345", "12,345,678,901.2345"}),
    [](const ::testing::TestParamInfo<TypedCase>& param) { return std::string(param.param.name); });

// A paste or an insert that the book would not keep as shown is refused whole: the amount stays.
TEST(DbEdit, PastedAmountsBeyondTheBookLeaveTheAmount)
{
    CDbEdit edit;
    edit.show();
    edit.SetTextNoFormat(QStringLiteral("500"));
    for (const QString& pasted : {QStringLiteral("12345678901234567"), QStringLiteral("0.123456"), QStringLiteral("1,234,567,890,123.456")}) {
        SCOPED_TRACE(pasted.toStdString());
        edit.selectAll();
        edit.insert(pasted);
        EXPECT_EQ(edit.text(), QStringLiteral("500"));
        QGuiApplication::clipboard()->setText(pasted);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), QStringLiteral("500"));
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("123,456,789,012,345"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("123,456,789,012,345"));
}

TEST(DbEdit, TypingKeepsSeparatorsAndCaret)
{
    CDbEdit edit;
    for (const char digit : {'1', '2', '3', '4', '5', '6', '7'}) {
        QTest::keyClicks(&edit, QString(QLatin1Char(digit)));
        // The caret stays right after the digit just typed, here the end.
        EXPECT_EQ(edit.cursorPosition(), edit.text().size());
    }
    EXPECT_EQ(edit.text(), QStringLiteral("1,234,567"));

    // Typing in the middle: "1,234,567" with a digit after the first "1".
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("19,234,567"));
    EXPECT_EQ(edit.cursorPosition(), 2);

    // Deleting so that a separator disappears moves the caret one place left.
    edit.SetTextNoFormat(QStringLiteral("1,234"));
    edit.setCursorPosition(3); // after "2"
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("134"));
    EXPECT_EQ(edit.cursorPosition(), 1);
}

TEST(DbEdit, FilterKeepsDotsZerosAndMinus)
{
    CDbEdit edit;
    QTest::keyClicks(&edit, QStringLiteral("12."));
    EXPECT_EQ(edit.text(), QStringLiteral("12."));
    QTest::keyClicks(&edit, QStringLiteral("50"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.50"));

    edit.clear();
    QSignalSpy amounts(&edit, &CDbEdit::amountChanged);
    QTest::keyClicks(&edit, QStringLiteral("-1a2b3c4"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1,234"));
    // Listeners see each formatted text once; the refused letters change nothing.
    ASSERT_EQ(amounts.count(), 5);
    EXPECT_EQ(amounts.last().at(0).toString(), QStringLiteral("-1,234"));
    for (const QList<QVariant>& signal : std::as_const(amounts))
        EXPECT_FALSE(signal.at(0).toString().contains(QRegularExpression(QStringLiteral("[a-z]"))));

    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("1234.5"), CDbEdit::DefaultStyle), QStringLiteral("1,234.5"));
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("1,2,3,4"), CDbEdit::DefaultStyle), QStringLiteral("1,234"));
}

TEST(DbEdit, OtherStyles)
{
    const unsigned digits = CDbEdit::StyleDigits | CDbEdit::StyleNoMinus;
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("-1.5x"), digits), QStringLiteral("15"));
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("3"), digits | CDbEdit::StyleLowerBound, 0, 5, 0), QStringLiteral("5"));
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("3000000"), digits | CDbEdit::StyleUpperBound, 0, 0, 1e6),
              QStringLiteral("1e+06"));
    // The lower bound wins: the upper one is not looked at.
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("9"), digits | CDbEdit::StyleLowerBound | CDbEdit::StyleUpperBound, 0, 1, 5),
              QStringLiteral("9"));
    // A cut never splits a double-byte character.
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("가나다"), CDbEdit::StyleMaxLen, 5), QStringLiteral("가나"));
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("ab가"), CDbEdit::StyleMaxLen, 3), QStringLiteral("ab"));
}

struct FormulaCase {
    const char* name;
    const char* formula;
    bool error;
    double sum;
    const char* shown;
};

void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

class CalcFormula : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(CalcFormula, SumsSignedTermsOrSaysItCannot)
{
    const FormulaCase& c = GetParam();
    const std::optional<double> sum = CDlgCalc::Evaluate(QString::fromUtf8(c.formula));
    EXPECT_EQ(sum.has_value(), !c.error);
    EXPECT_DOUBLE_EQ(sum.value_or(0), c.sum);
    CDlgCalc dialog(QRect(100, 100, 80, 20));
    auto* formula = dialog.findChild<QLineEdit*>(QStringLiteral("formulaEdit"));
    // From the other state, so that the flag is seen to follow the formula.
    formula->setText(c.error ? QStringLiteral("1") : QStringLiteral("1*"));
    formula->setText(QString::fromUtf8(c.formula));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("resultLabel"))->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(dialog.m_bError, c.error);
    EXPECT_DOUBLE_EQ(dialog.m_dResult, c.sum);
}

constexpr const char* kCannot = "= 계산할 수 없는 식입니다.";
// Terms far beyond any amount: 310 digits overflow a double, two of 308 digits sum to more.
const std::string k310Digits = std::string(310, '9');
const std::string kTwo308Digits = std::string(308, '9') + "+" + std::string(308, '9');

INSTANTIATE_TEST_SUITE_P(
    Formulas, CalcFormula,
    ::testing::Values(FormulaCase{"Example", "1,200+800-900", false, 1100, "= 1,100"},
                      FormulaCase{"LeadingMinus", "-5+3", false, -2, "= -2"},
                      FormulaCase{"PlusMinus", "5+-3", false, 2, "= 2"},
                      FormulaCase{"MinusMinus", "5--3", false, 8, "= 8"},
                      FormulaCase{"LeadingPlusesAndBlanks", "++ 1 000 + 5", false, 1005, "= 1,005"},
                      FormulaCase{"Separators", "1,234,567-1,000,000", false, 234567, "= 234,567"},
                      FormulaCase{"Decimals", "0.5+0.25", false, 0.75, "= 0.75"},
                      FormulaCase{"Empty", " ", false, 0, "= 0"},
                      FormulaCase{"Multiply", "14000*2", true, 0, kCannot},
                      FormulaCase{"Divide", "100/4", true, 0, kCannot},
                      FormulaCase{"LettersAfterDigits", "1200원+800", true, 0, kCannot},
                      FormulaCase{"NoDigits", "abc", true, 0, kCannot},
                      FormulaCase{"Exponent", "1e3", true, 0, kCannot},
                      FormulaCase{"TwoPoints", "1.2.3", true, 0, kCannot},
                      FormulaCase{"TrailingOperator", "7-", true, 0, kCannot},
                      FormulaCase{"EmptyLastTerm", "100++", true, 0, kCannot},
                      FormulaCase{"EmptyTermInside", "5+--3", true, 0, kCannot},
                      FormulaCase{"TwoLeadingMinuses", "--5", true, 0, kCannot},
                      // The book keeps 15 digits and 4 decimals exactly: more in a term or in the
                      // sum is refused.
                      FormulaCase{"FourteenDigits", "12,345,678,901,234", false, 12345678901234, "= 12,345,678,901,234"},
                      FormulaCase{"FifteenDigits", "123,456,789,012,345", false, 123456789012345, "= 123,456,789,012,345"},
                      FormulaCase{"FourteenWithDecimals", "1,234,567,890.1234+0.0006", false, 1234567890.124, "= 1,234,567,890.124"},
                      FormulaCase{"FourDecimals", "0.1234", false, 0.1234, "= 0.1234"},
                      FormulaCase{"ZerosThatAddNoDigit", "0001.5000000000000000000+0.0001", false, 1.5001, "= 1.5001"},
                      FormulaCase{"FiveDecimals", "0.12345", true, 0, kCannot},
                      FormulaCase{"SixDecimals", "0.123456", true, 0, kCannot},
                      FormulaCase{"FiveDecimalsInATermOfAKeptSum", "0.12345+0.00005", true, 0, kCannot},
                      FormulaCase{"SeventeenDigits", "12345678901234567", true, 0, kCannot},
                      FormulaCase{"SumTakenExactly", "0.3-0.1-0.2", false, 0, "= 0"},
                      FormulaCase{"LargeTermsCancel", "999999999999999-999999999999999+0.5", false, 0.5, "= 0.5"},
                      FormulaCase{"SixteenDigits", "1234567890123456", true, 0, kCannot},
                      FormulaCase{"SixteenWithFraction", "123456789012345.6", true, 0, kCannot},
                      FormulaCase{"SevenDecimals", "0.1234567", true, 0, kCannot},
                      FormulaCase{"FifteenDigitsWithADecimal", "1234567890123.4", false, 1234567890123.4, "= 1,234,567,890,123.4"},
                      FormulaCase{"SumBeyondFifteenDigits", "999,999,999,999,999+1", true, 0, kCannot},
                      FormulaCase{"SumOfFifteenDigitsWithADecimal", "1,234,567,890,123+0.4", false, 1234567890123.4, "= 1,234,567,890,123.4"},
                      FormulaCase{"TermOf310Digits", k310Digits.c_str(), true, 0, kCannot},
                      FormulaCase{"TwoTermsOf308Digits", kTwo308Digits.c_str(), true, 0, kCannot}),
    [](const ::testing::TestParamInfo<FormulaCase>& param) { return std::string(param.param.name); });

// Answers the calculator without showing it.
class ScriptedEdit : public CDbEdit
{
public:
    QString formula;
    bool accept = true;
    bool sawCalcOpen = false;
    QPoint calcPos;

protected:
    int ExecCalc(CDlgCalc& dialog) override
    {
        sawCalcOpen = m_bCalcOpen;
        calcPos = dialog.pos();
        dialog.findChild<QLineEdit*>(QStringLiteral("formulaEdit"))->setText(formula);
        return accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

TEST(DbEdit, CalculatorReplacesAmountOnlyOnOk)
{
    QWidget window;
    ScriptedEdit edit;
    edit.setParent(&window);
    edit.setGeometry(30, 40, 120, 24);
    window.show();
    edit.SetTextNoFormat(QStringLiteral("500"));

    edit.formula = QStringLiteral("1200+800-900");
    edit.accept = false;
    KeypadKey(&edit, Qt::Key_Asterisk);
    EXPECT_TRUE(edit.sawCalcOpen);
    EXPECT_FALSE(edit.m_bCalcOpen);
    EXPECT_EQ(edit.text(), QStringLiteral("500"));

    // A formula the calculator cannot read leaves the amount, OK or not, and so does the key's
    // own character over a selected amount.
    edit.accept = true;
    for (const QString& formula : {QStringLiteral("500*2"), QString::fromStdString(k310Digits), QStringLiteral("0.123456"),
                                   QStringLiteral("12345678901234567")}) {
        edit.formula = formula;
        edit.selectAll();
        MainKey(&edit, Qt::Key_Asterisk);
        EXPECT_FALSE(edit.m_bCalcOpen);
        EXPECT_EQ(edit.text(), QStringLiteral("500"));
    }

    edit.formula = QStringLiteral("123456789012345");
    MainKey(&edit, Qt::Key_Asterisk);
    EXPECT_EQ(edit.text(), QStringLiteral("123,456,789,012,345"));
    edit.formula = QStringLiteral("1200+800-900");
    MainKey(&edit, Qt::Key_Asterisk);
    EXPECT_EQ(edit.text(), QStringLiteral("1,100"));
    const QPoint bottomLeft = edit.mapToGlobal(QPoint(0, edit.height()));
    EXPECT_EQ(edit.calcPos, bottomLeft + QPoint(0, 2));
}
}
