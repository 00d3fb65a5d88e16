#include "controls/CDbEdit.h"
#include "controls/CDlgCalc.h"
#include "platform/COption.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Types a keypad key: its character reaches the edit first, then the release acts.
void KeypadKey(QWidget* edit, Qt::Key key)
{
    QTest::keyClick(edit, key, Qt::KeypadModifier);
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

TEST_P(DbEditKeypad, MultipliesAsSpoken)
{
    const KeypadCase& c = GetParam();
    if (c.fourDigitGroups)
        g_optMoney4Digit.SetInt(1);
    CDbEdit edit;
    edit.SetTextNoFormat(QString::fromUtf8(c.before));
    KeypadKey(&edit, c.key);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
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
        KeypadCase{"DivideCountsTheMinusSign", "-5", Qt::Key_Slash, "-500"}),
    [](const ::testing::TestParamInfo<KeypadCase>& param) { return std::string(param.param.name); });

TEST(DbEdit, KeypadKeysNeedMoneyStyle)
{
    CDbEdit edit;
    edit.m_dwStyle = CDbEdit::StyleDecimal;
    edit.SetTextNoFormat(QStringLiteral("3"));
    KeypadKey(&edit, Qt::Key_Plus);
    EXPECT_EQ(edit.text(), QStringLiteral("3"));
    // The main keyboard's plus is only a character, dropped by the filter.
    CDbEdit money;
    money.SetTextNoFormat(QStringLiteral("3"));
    QTest::keyClick(&money, Qt::Key_Plus);
    EXPECT_EQ(money.text(), QStringLiteral("3"));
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
    // Listeners see each formatted text once, never the typed letters.
    ASSERT_EQ(amounts.count(), 8);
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
    double sum;
    const char* shown;
};

void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

class CalcFormula : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(CalcFormula, SumsSignedTerms)
{
    const FormulaCase& c = GetParam();
    EXPECT_DOUBLE_EQ(CDlgCalc::Evaluate(QString::fromUtf8(c.formula)), c.sum);
    CDlgCalc dialog(QRect(100, 100, 80, 20));
    dialog.findChild<QLineEdit*>(QStringLiteral("formulaEdit"))->setText(QString::fromUtf8(c.formula));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("resultLabel"))->text(), QString::fromUtf8(c.shown));
    EXPECT_DOUBLE_EQ(dialog.m_dResult, c.sum);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, CalcFormula,
    ::testing::Values(FormulaCase{"Example", "1,200+800-900", 1100, "= 1,100"},
                      FormulaCase{"LeadingMinus", "-5+3", -2, "= -2"},
                      FormulaCase{"PlusMinus", "5+-3", 2, "= 2"},
                      FormulaCase{"LeadingPlusesAndBlanks", "++ 1 000 + 5", 1005, "= 1,005"},
                      FormulaCase{"Decimals", "0.5+0.25", 0.75, "= 0.75"},
                      FormulaCase{"TrailingOperator", "7-", 7, "= 7"},
                      FormulaCase{"NoDigits", "abc", 0, "= 0"}),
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

    edit.accept = true;
    KeypadKey(&edit, Qt::Key_Asterisk);
    EXPECT_EQ(edit.text(), QStringLiteral("1,100"));
    const QPoint bottomLeft = edit.mapToGlobal(QPoint(0, edit.height()));
    EXPECT_EQ(edit.calcPos, bottomLeft + QPoint(0, 2));
}
}
