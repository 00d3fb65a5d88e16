/*
 * Drives the amount edit and its calculator with synthetic keys, pastes, inserts and drops, and
 * checks what they show and what they hand on. Input is either taken and regrouped or refused with
 * the old text kept, and a refusal is read from the tooltip beside the edit. Amounts leave the
 * edit as a double and are compared through Money, while the calculator is answered by a subclass
 * that fills in its formula without opening it. The display options, the clipboard and the tooltip
 * are shared by the process, so tests set or clear them just before the input they check.
 */
#include "controls/CDbEdit.h"
#include "controls/CDlgCalc.h"
#include "platform/COption.h"
#include "platform/Money.h"
#include "store/DataHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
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

// One amount key pressed on a given text. The last field may be left out of a row, which then
// means groups of three.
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
    // The option is process-wide, and the rows that expect groups of three need it off when they
    // start.
    if (c.fourDigitGroups)
        g_optMoney4Digit.SetInt(1);
    // The same row runs through both helpers, so a key that works on one keyboard alone fails
    // under the trace of the other.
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

// Plus multiplies by ten thousand, taking empty or zero as one: 9,999 becomes 99,990,000, while
// 30,000 and -30,000 stay. Slash goes by the length of the text: one character times 1,000, two
// times 100, three unchanged, so "-5" counts as two and gives -500. 9,999.999999999990 times ten
// thousand would be 99,999,999.9999999, seven decimals where the book keeps four, and is refused.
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
        // With the decimal style alone, plus is no multiplier, and as a character it is not part
        // of an amount either, so the 3 stays.
        edit.m_dwStyle = CDbEdit::StyleDecimal;
        edit.SetTextNoFormat(QStringLiteral("3"));
        press(&edit, Qt::Key_Plus);
        EXPECT_EQ(edit.text(), QStringLiteral("3"));
    }
}

// Text typed one character at a time into a prepared amount, at a caret or over a selection.
// Positions count the separators as well, so 0 and 5 select the whole of "1,234".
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
    // The character travels as the text of the event, with no key code of its own, so that a
    // Hangul syllable can be sent the same way as a digit.
    for (const QChar typed : QString::fromUtf8(c.typed))
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(typed), Qt::NoModifier);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
}

// The limit counts digits of the result, not keys: a 9 in front of fifteen digits is refused, but
// over the selected first digit it is taken, as fifteen remain. Decimals count as typed, so the
// fifth in "2.50000" is refused although a zero would not change the value. In "123.50" with the
// caret after the 1, typing 67 makes 16723.50, shown as "16,723.50".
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
                      TypedCase{"FifteenDigitsWithDecimals", "", 0, 0, "12345678901.2345", "12,345,678,901.2345"},
                      // Each key lands where it was typed, whatever the regrouping does.
                      TypedCase{"LeadingPoint", "", 0, 0, ".56", "0.56"},
                      TypedCase{"MinusZeroAndDecimals", "", 0, 0, "-0.05", "-0.05"},
                      TypedCase{"DigitsBeforeDecimalZeros", "123.50", 1, 0, "67", "16,723.50"},
                      TypedCase{"SeparatorAfterThePoint", "1.5", 3, 0, ",", "1.5"}),
    [](const ::testing::TestParamInfo<TypedCase>& param) { return std::string(param.param.name); });

// A paste or an insert that the book would not keep as shown is refused whole: the amount stays.
TEST(DbEdit, PastedAmountsBeyondTheBookLeaveTheAmount)
{
    CDbEdit edit;
    edit.show();
    edit.SetTextNoFormat(QStringLiteral("500"));
    // These break the rule in three ways: seventeen whole digits, six decimals, and thirteen whole
    // digits with three decimals, which makes sixteen together.
    for (const QString& pasted : {QStringLiteral("12345678901234567"), QStringLiteral("0.123456"), QStringLiteral("1,234,567,890,123.456")}) {
        SCOPED_TRACE(pasted.toStdString());
        // With the 500 selected, a paste that was cut down instead of refused would replace it and
        // be seen.
        edit.selectAll();
        edit.insert(pasted);
        EXPECT_EQ(edit.text(), QStringLiteral("500"));
        QGuiApplication::clipboard()->setText(pasted);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), QStringLiteral("500"));
    }
    // Exactly fifteen digits go in by the same route, which shows that the refusals above come
    // from the limit and not from a paste that never arrives.
    QGuiApplication::clipboard()->setText(QStringLiteral("123,456,789,012,345"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("123,456,789,012,345"));
}

// Said where the input cannot be read as an amount at all. A readable amount with too many digits
// or decimals gets the text of AmountRuleText instead, and the tests tell the two apart.
const QString kNotAmount = QStringLiteral("금액으로 읽을 수 없는 글자는 입력되지 않습니다.");

// The note beside the edit, empty when none shows.
QString Note()
{
    // The text counts just while the tip is visible, so a tip already hidden is never taken for a
    // new refusal.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void HideNote()
{
    QToolTip::hideText();
    // The tip may go a moment after hideText, so this waits for it; otherwise an old note could be
    // read as the answer to the next input. A failed assertion ends this helper but not the test
    // that called it.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

// "1,234,567.89" of "1234567.89".
QString Grouped(const QString& plain)
{
    QString text = plain;
    // Walks left from the point, or from the end if there is none, and stops at three digits so
    // that no separator comes first: for "1234567.89" commas go in at 4 and then at 1. The text
    // must have no minus sign, since "-123" would become "-,123".
    for (qsizetype pos = text.contains(QLatin1Char('.')) ? text.indexOf(QLatin1Char('.')) : text.size(); pos > 3; pos -= 3)
        text.insert(pos - 3, QLatin1Char(','));
    return text;
}

// What the edit gives the book, as the book shows a stored double.
QString BookDigits(const CDbEdit& edit)
{
    // A double that Money cannot take falls back to a default Money, so the comparison with the
    // expected digits fails instead of reading an empty optional.
    return Money::FromDouble(edit.Amount()).value_or(Money()).ToText();
}

// Answers the calculator without showing it.
class ScriptedEdit : public CDbEdit
{
public:
    // Set before the asterisk key is pressed. The members from sawCalcOpen on are filled by
    // ExecCalc and keep the values of the latest call.
    QString formula;
    bool accept = true;
    bool sawCalcOpen = false;
    QPoint calcPos;
    QString resultLine;

protected:
    // Stands in for the modal run of the dialog: the edit builds the dialog, calls this, and uses
    // the result if the answer is Accepted. The child widgets are found by object name, so
    // renaming them in the dialog breaks this lookup.
    int ExecCalc(CDlgCalc& dialog) override
    {
        // Read here because the flag is down again once the key press returns.
        sawCalcOpen = m_bCalcOpen;
        calcPos = dialog.pos();
        dialog.findChild<QLineEdit*>(QStringLiteral("formulaEdit"))->setText(formula);
        // Setting the formula updates the result label at once through the dialog's own handling,
        // so the label can be read on the next line without running an event loop.
        resultLine = dialog.findChild<QLabel*>(QStringLiteral("resultLabel"))->text();
        return accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// The pair is the number of digits in all, decimals included, and how many of them stand after the
// point.
class DbEditLongAmounts : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

// Amounts of 11 to 15 digits with 1 to 4 decimals, typed key by key, pasted and calculated: each
// shows its digits and gives the book those digits, never what a double makes of them.
TEST_P(DbEditLongAmounts, AreTakenAsTypedPastedAndCalculated)
{
    const auto [digits, decimals] = GetParam();
    QString plain;
    // The digits run 1 to 9, then 0, then 1 again, so that a lost, doubled or swapped digit shows.
    // For 15 and 4 this gives 123456789012345, and the point goes in at 11: 12345678901.2345.
    for (int i = 0; i < digits; ++i)
        plain += QLatin1Char(static_cast<char>('0' + (i + 1) % 10));
    plain.insert(digits - decimals, QLatin1Char('.'));
    const QString shown = Grouped(plain);

    CDbEdit typed;
    for (const QChar key : plain) {
        QTest::keyClicks(&typed, QString(key));
        // Stops at the first stray caret, since later digits would land in the wrong place and
        // hide where it went wrong.
        ASSERT_EQ(typed.cursorPosition(), typed.text().size()) << "each key lands at the end";
    }
    EXPECT_EQ(typed.text(), shown);
    // The text can look right while the double behind it does not, so the value is checked by
    // itself.
    EXPECT_EQ(BookDigits(typed), plain);

    // Both the bare and the grouped form must paste to the same text and the same value.
    for (const QString& copied : {plain, shown}) {
        CDbEdit pasted;
        pasted.show();
        QGuiApplication::clipboard()->setText(copied);
        QTest::keyClick(&pasted, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(pasted.text(), shown) << copied.toStdString();
        EXPECT_EQ(BookDigits(pasted), plain);
    }

    ScriptedEdit calculated;
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    // Splits the amount at the point into a sum, 12345678901+0.2345 for the longest case, so that
    // the calculator has to add and cannot just hand the text through.
    calculated.formula = plain.left(point) + QStringLiteral("+0") + plain.mid(point);
    QTest::keyClick(&calculated, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(calculated.resultLine, QStringLiteral("= ") + shown);
    EXPECT_EQ(calculated.text(), shown);
    EXPECT_EQ(BookDigits(calculated), plain);
}

// The upper ends of the ranges are left out, so this runs 11 to 15 digits with 1 to 4 decimals,
// twenty cases.
INSTANTIATE_TEST_SUITE_P(Amounts, DbEditLongAmounts, ::testing::Combine(::testing::Range(11, 16), ::testing::Range(1, 5)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                             // Test names take no punctuation, hence words between the numbers, as
                             // in Digits15Decimals4.
                             return "Digits" + std::to_string(std::get<0>(param.param)) + "Decimals" + std::to_string(std::get<1>(param.param));
                         });

// A key, a paste or a multiplier the amount cannot take leaves the amount as it was and is said
// beside the edit, so that no later key takes its place unseen; a key taken says nothing.
TEST(DbEdit, ARefusalIsSaidBesideTheEdit)
{
    const QString rule = AmountRuleText();
    // Returns an input step to be run later on the edit of a case. The pointer is kept and not the
    // characters, which is enough for string literals.
    const auto type = [](const char* keys) { return [keys](CDbEdit& edit) { QTest::keyClicks(&edit, QString::fromUtf8(keys)); }; };
    const auto paste = [](const char* text) {
        return [text](CDbEdit& edit) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        };
    };
    // Each case expects both the text left behind and the note, where an empty note means that the
    // input was taken.
    const struct Case {
        const char* name;
        const char* before;
        std::function<void(CDbEdit&)> input;
        const char* after;
        QString note;
    } cases[] = {
        {"a sixteenth digit", "123,456,789,012,345", type("6"), "123,456,789,012,345", rule},
        {"a fifth decimal", "12,345,678,901.2345", type("6"), "12,345,678,901.2345", rule},
        {"a fifth decimal zero", "1.2340", type("0"), "1.2340", rule},
        {"a letter", "1,234", type("a"), "1,234", kNotAmount},
        {"a second point", "12.5", type("."), "12.5", kNotAmount},
        {"a pasted sixteen digits", "500", paste("1234567890123456"), "500", rule},
        {"a pasted exponent", "500", paste("1e20"), "500", kNotAmount},
        {"ten thousand times past the rule", "9,999.999999999990", [](CDbEdit& edit) { QTest::keyClick(&edit, Qt::Key_Plus, Qt::KeypadModifier); },
         "9,999.999999999990", rule},
        {"a digit taken", "1,234", type("5"), "12,345", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDbEdit edit;
        edit.show();
        edit.SetTextNoFormat(QString::fromUtf8(c.before));
        // Hidden after the starting text is set and right before the input, so that a note found
        // afterwards belongs to the input.
        HideNote();
        c.input(edit);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
        EXPECT_EQ(Note(), c.note);
    }
}

// A pasted, inserted or dropped text that is not an amount is refused whole, never read as another
// amount: its separators group the whole part in threes, or in fours as the four-digit option
// shows amounts, and blanks around a copied cell go.
TEST(DbEdit, PastedTextsThatAreNoAmountAreRefusedWhole)
{
    // The reading is strict about where separators stand: "12,34,567" and "1,234,5678" fit neither
    // threes nor fours and are refused. "1234,5678.5" fits fours, so it is taken as 12345678.5 and
    // shown in the groups of the current option, "12,345,678.5".
    const struct Case {
        const char* name;
        const char* pasted;
        const char* taken; // null: refused
    } cases[] = {
        {"exponent", "1e20", nullptr},
        {"two points", "1.234.567", nullptr},
        {"minus inside", "12-34", nullptr},
        {"minus at the end", "5-", nullptr},
        {"two minus signs", "--5", nullptr},
        {"letters", "abc", nullptr},
        {"digits and a unit", "1,000원", nullptr},
        {"a currency sign", "₩1,000", nullptr},
        {"full-width digits", "１２３", nullptr},
        {"a blank inside", "12 345", nullptr},
        {"separator after the point", "1.234,56", nullptr},
        {"grouped", "1,234,567", "1,234,567"},
        {"plain", "1234567", "1,234,567"},
        {"separators in the wrong places", "12,34,567", nullptr},
        {"a decimal comma", "12,50", nullptr},
        {"a separator between single digits", "1,2,3", nullptr},
        {"a leading zero before a separator", "0,500", nullptr},
        {"a separator in front", ",500", nullptr},
        {"a separator at the end", "500,", nullptr},
        {"groups of three and of four", "1,234,5678", nullptr},
        {"a first group longer than the others", "1234,567", nullptr},
        {"four-digit groups", "1234,5678.5", "12,345,678.5"},
        {"four-digit groups, negative", "-12,3456", "-123,456"},
        {"a copied cell", " 1,234.5\r\n", "1,234.5"},
        {"negative", "-1,234.5", "-1,234.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pasted = QString::fromUtf8(c.pasted);
        CDbEdit edit;
        edit.show();
        // Runs one way of input over a selected 500, so that a refusal shows as 500 and an
        // accepted text replaces it whole. The selection and the hidden note are made anew for
        // each way.
        const auto over500 = [&](const std::function<void()>& input) {
            edit.SetTextNoFormat(QStringLiteral("500"));
            edit.selectAll();
            HideNote();
            input();
            EXPECT_EQ(edit.text(), c.taken ? QString::fromUtf8(c.taken) : QStringLiteral("500"));
            EXPECT_EQ(Note(), c.taken ? QString() : kNotAmount);
        };
        over500([&] {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        });
        over500([&] { edit.insert(pasted); });

        // Dropped as a drag from elsewhere ends: entered, then dropped on the empty edit.
        edit.clear();
        // Lives on the stack, so it must stay in scope until both events below have been handled;
        // they carry just a pointer to it.
        QMimeData data;
        data.setText(pasted);
        QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        // The edit was empty before the drop, so a refusal leaves it empty here and not at 500.
        EXPECT_EQ(edit.text(), c.taken ? QString::fromUtf8(c.taken) : QString()) << "dropped";
    }
}

// Only what was pasted must be grouped, wherever it goes; keys typed one by one are regrouped, and
// what the program shows with four-digit groups pastes back.
TEST(DbEdit, SeparatorsAreJudgedInThePastedTextAlone)
{
    CDbEdit edit;
    edit.show();
    edit.SetTextNoFormat(QStringLiteral("56"));
    edit.setCursorPosition(0);
    // In front of 56 this makes "1,23456", which is no proper grouping as a whole. It is still
    // taken, as "1,234" alone is well grouped, and comes out as "123,456".
    edit.insert(QStringLiteral("1,234"));
    EXPECT_EQ(edit.text(), QStringLiteral("123,456"));
    edit.setCursorPosition(1);
    HideNote();
    // Refused for its own separator, although the digits 2, 5 and 0 would fit into the amount.
    edit.insert(QStringLiteral("2,50"));
    EXPECT_EQ(edit.text(), QStringLiteral("123,456"));
    EXPECT_EQ(Note(), kNotAmount);

    edit.clear();
    // Key by key the comma adds nothing, and the digits 1, 2, 5 and 0 are regrouped to "1,250".
    // Pasted in one piece the same text is refused.
    QTest::keyClicks(&edit, QStringLiteral("12,50"));
    EXPECT_EQ(edit.text(), QStringLiteral("1,250"));

    // From here on amounts are shown in groups of four, so the option must be set before the
    // amount below is formatted.
    g_optMoney4Digit.SetInt(1);
    CDbEdit copied;
    copied.show();
    copied.SetAmount(123456789.5);
    ASSERT_EQ(copied.text(), QStringLiteral("1,2345,6789.5"));
    copied.selectAll();
    copied.copy();
    edit.clear();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("1,2345,6789.5"));
}

// A book of an earlier build holds 123456789012345 as 123456789012345.015625, which the book shows
// as 123,456,789,012,345.02. Untouched it gives the stored amount back; End and BackSpace walk it
// down through the digits of that text, into the rule; an edit that leaves it outside the rule
// otherwise is refused, and a text cut but still outside it is no amount for the book.
TEST(DbEdit, AnAmountOutsideTheRuleIsBroughtIntoItByDeletingDigits)
{
    // Doubles of this size lie 0.015625 apart, so this is the next one above the whole number.
    // Shown with two decimals it has seventeen digits, two more than the rule allows.
    const double stored = 123456789012345.015625;
    CDbEdit edit;
    edit.show();
    edit.SetAmount(stored);
    ASSERT_EQ(edit.text(), QStringLiteral("123,456,789,012,345.02"));
    EXPECT_TRUE(edit.HoldsKeptAmount());
    EXPECT_EQ(edit.Amount(), stored);

    // An added digit, an inserted digit and a replaced last digit. The last keeps the count at
    // seventeen, which is still outside the rule, so it is refused like the others.
    for (const auto& refused : std::initializer_list<std::function<void()>>{
             [&] { QTest::keyClicks(&edit, QStringLiteral("3")); },
             [&] { edit.insert(QStringLiteral("9")); },
             [&] {
                 edit.setSelection(static_cast<int>(edit.text().size()) - 1, 1);
                 QTest::keyClicks(&edit, QStringLiteral("7"));
             },
         }) {
        HideNote();
        // Puts the caret at the end without selecting, where the typed and the inserted digit go.
        // The third input makes its own selection afterwards.
        edit.end(false);
        refused();
        EXPECT_EQ(edit.text(), QStringLiteral("123,456,789,012,345.02"));
        EXPECT_EQ(Note(), AmountRuleText());
    }

    // The texts after one BackSpace each. The first three still stand for the same whole number,
    // the fourth and fifth lose a digit of it.
    const char* const steps[] = {"123,456,789,012,345.0", "123,456,789,012,345.", "123,456,789,012,345", "12,345,678,901,234",
                                 "1,234,567,890,123"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text(), QString::fromUtf8(step));
        EXPECT_TRUE(edit.HoldsKeptAmount());
        // The book writes no separators and no empty fraction, so a trailing "." or ".0" is taken
        // off before comparing: "123,456,789,012,345.0" is compared as 123456789012345.
        EXPECT_EQ(BookDigits(edit), QString::fromUtf8(step).remove(QLatin1Char(',')).remove(QRegularExpression(QStringLiteral("\\.0?$"))));
    }

    // The point deleted: seventeen digits, shown as they are, which no save may store.
    edit.SetAmount(stored);
    // Right after the point, so that BackSpace removes the point and the two decimals join the
    // whole part.
    edit.setCursorPosition(static_cast<int>(edit.text().indexOf(QLatin1Char('.'))) + 1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12,345,678,901,234,502"));
    // Callers can ask this before storing, as the text alone does not tell that the amount is
    // beyond what the book keeps.
    EXPECT_FALSE(edit.HoldsKeptAmount());
    // Two digits taken off the end bring the seventeen down to fifteen, and the amount counts as
    // kept again.
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("123,456,789,012,345"));
    EXPECT_TRUE(edit.HoldsKeptAmount());
    EXPECT_EQ(edit.Amount(), 123456789012345.0);
}

// With the two-decimal option the result line still shows every decimal the calculator puts into
// the amount.
TEST(DbEdit, CalculatorShowsWhatItPutsInWithTheTwoDecimalOption)
{
    // Limits how amounts are shown elsewhere. The sum has four decimals, so a result line cut to
    // two would differ from what goes into the edit.
    g_optDollorDot.SetInt(1);
    ScriptedEdit edit;
    edit.formula = QStringLiteral("1,000+234.5678");
    QTest::keyClick(&edit, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(edit.resultLine, QStringLiteral("= 1,234.5678"));
    EXPECT_EQ(edit.text(), QStringLiteral("1,234.5678"));
}

TEST(DbEdit, TypingKeepsSeparatorsAndCaret)
{
    CDbEdit edit;
    // Separators come in at the fourth and the seventh digit, and the caret has to move past them
    // for the next digit to land at the end.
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
    // The separator after the 9 lies behind the caret, so the caret moves by the typed digit
    // alone.
    EXPECT_EQ(edit.cursorPosition(), 2);

    // Deleting so that a separator disappears moves the caret one place left.
    edit.SetTextNoFormat(QStringLiteral("1,234"));
    edit.setCursorPosition(3); // after "2"
    // "1,234" loses the 2 and with it the separator, two places before the caret, so 3 becomes 1.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("134"));
    EXPECT_EQ(edit.cursorPosition(), 1);
}

TEST(DbEdit, FilterKeepsDotsZerosAndMinus)
{
    CDbEdit edit;
    // A point at the end has to survive the regrouping, or no decimals could be typed after it;
    // the same goes for the zero in "12.50".
    QTest::keyClicks(&edit, QStringLiteral("12."));
    EXPECT_EQ(edit.text(), QStringLiteral("12."));
    QTest::keyClicks(&edit, QStringLiteral("50"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.50"));

    edit.clear();
    // Set up after clear, so that the signal count starts with the typed keys: the minus sign and
    // four digits make five.
    QSignalSpy amounts(&edit, &CDbEdit::amountChanged);
    QTest::keyClicks(&edit, QStringLiteral("-1a2b3c4"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1,234"));
    // Listeners see each formatted text once; the refused letters change nothing.
    ASSERT_EQ(amounts.count(), 5);
    EXPECT_EQ(amounts.last().at(0).toString(), QStringLiteral("-1,234"));
    for (const QList<QVariant>& signal : std::as_const(amounts))
        EXPECT_FALSE(signal.at(0).toString().contains(QRegularExpression(QStringLiteral("[a-z]"))));

    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("1234.5"), CDbEdit::DefaultStyle), QStringLiteral("1,234.5"));
    // Formatting drops the separators it finds and sets its own, without judging where they stood
    // as a paste does.
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("1,2,3,4"), CDbEdit::DefaultStyle), QStringLiteral("1,234"));
}

TEST(DbEdit, OtherStyles)
{
    // With these two styles the minus sign, the point and the letter are dropped and the digits
    // run together, so "-1.5x" becomes 15 and is not rounded.
    const unsigned digits = CDbEdit::StyleDigits | CDbEdit::StyleNoMinus;
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("-1.5x"), digits), QStringLiteral("15"));
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("3"), digits | CDbEdit::StyleLowerBound, 0, 5, 0), QStringLiteral("5"));
    // The bound itself is put in as text with six significant digits, hence 1e+06 and not 1000000.
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("3000000"), digits | CDbEdit::StyleUpperBound, 0, 0, 1e6),
              QStringLiteral("1e+06"));
    // The lower bound wins: the upper one is not looked at.
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("9"), digits | CDbEdit::StyleLowerBound | CDbEdit::StyleUpperBound, 0, 1, 5),
              QStringLiteral("9"));
    // A cut never splits a double-byte character.
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("가나다"), CDbEdit::StyleMaxLen, 5), QStringLiteral("가나"));
    // The length counts bytes, two for a Hangul syllable: five bytes hold two syllables, and three
    // bytes hold "ab" but not the syllable after it.
    EXPECT_EQ(CDbEdit::FormatText(QStringLiteral("ab가"), CDbEdit::StyleMaxLen, 3), QStringLiteral("ab"));
}

// One formula with the outcome expected from Evaluate and from the dialog. Where error is set, sum
// is 0, as the dialog's result is reset and the test puts 0 for the missing value.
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
    // Evaluate needs no dialog and gives nothing for a formula it cannot read, so the parsing is
    // checked apart from the display below.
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
// The cases keep just the c_str() pointers, so these strings have to live as long as the tests
// run. A double ends near 1.8e308: one term of 308 nines still fits, two of them add up to about
// 2e308.
const std::string kTwo308Digits = std::string(308, '9') + "+" + std::string(308, '9');

// A minus sign may follow an operator once: "5--3" is 8, but "5+--3" has an empty term. Terms are
// judged before the sum, so "0.12345+0.00005" is refused although it makes 0.1235. "0.3-0.1-0.2"
// gives 0, where adding doubles would leave a tiny remainder, and "999,999,999,999,999+1" reaches
// sixteen digits.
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

TEST(DbEdit, CalculatorReplacesAmountOnlyOnOk)
{
    // Declared before the edit, so that the edit is destroyed first and leaves its parent. The
    // other way round, the window would delete a child that lives on the stack.
    QWidget window;
    ScriptedEdit edit;
    edit.setParent(&window);
    edit.setGeometry(30, 40, 120, 24);
    window.show();
    edit.SetTextNoFormat(QStringLiteral("500"));

    edit.formula = QStringLiteral("1200+800-900");
    // Cancel comes first, while the formula is a valid one, so that the unchanged 500 is due to
    // the answer and not to the formula.
    edit.accept = false;
    KeypadKey(&edit, Qt::Key_Asterisk);
    EXPECT_TRUE(edit.sawCalcOpen);
    EXPECT_FALSE(edit.m_bCalcOpen);
    EXPECT_EQ(edit.text(), QStringLiteral("500"));

    // A formula the calculator cannot read leaves the amount, OK or not, and so does the key's
    // own character over a selected amount.
    edit.accept = true;
    // An operator it does not know, a term too large for a double, too many decimals and too many
    // digits.
    for (const QString& formula : {QStringLiteral("500*2"), QString::fromStdString(k310Digits), QStringLiteral("0.123456"),
                                   QStringLiteral("12345678901234567")}) {
        edit.formula = formula;
        edit.selectAll();
        MainKey(&edit, Qt::Key_Asterisk);
        EXPECT_FALSE(edit.m_bCalcOpen);
        EXPECT_EQ(edit.text(), QStringLiteral("500"));
    }

    // A readable formula goes in by the same keys, up to the full fifteen digits, and replaces the
    // amount whole.
    edit.formula = QStringLiteral("123456789012345");
    MainKey(&edit, Qt::Key_Asterisk);
    EXPECT_EQ(edit.text(), QStringLiteral("123,456,789,012,345"));
    edit.formula = QStringLiteral("1200+800-900");
    MainKey(&edit, Qt::Key_Asterisk);
    EXPECT_EQ(edit.text(), QStringLiteral("1,100"));
    const QPoint bottomLeft = edit.mapToGlobal(QPoint(0, edit.height()));
    // The calculator opens two pixels below the lower left corner of the edit, in screen
    // coordinates. The position was taken in ExecCalc, during the latest key press.
    EXPECT_EQ(edit.calcPos, bottomLeft + QPoint(0, 2));
}
}
