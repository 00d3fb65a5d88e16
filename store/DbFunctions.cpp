#include "store/DbFunctions.h"

#include "platform/Money.h"
#include "store/DbText.h"

#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>

static_assert(kBalanceLimitCode == SQLITE_CONSTRAINT_FUNCTION);

namespace {
QByteArrayView TextOf(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QByteArrayView(text, sqlite3_value_bytes(value));
}

void ResultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Cstr(x): the text of a value; numbers in the engine's general form.
void Cstr(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        ResultText(context, QString::number(sqlite3_value_int64(argv[0])));
        return;
    case SQLITE_FLOAT:
        ResultText(context, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
        return;
    default:
        sqlite3_result_value(context, argv[0]);
        return;
    }
}

// IIf(condition, then, else): a null or zero condition takes the else branch.
void IIf(sqlite3_context* context, int, sqlite3_value** argv)
{
    bool truth = false;
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_INTEGER: truth = sqlite3_value_int64(argv[0]) != 0; break;
    case SQLITE_FLOAT: truth = sqlite3_value_double(argv[0]) != 0; break;
    default: truth = false; break;
    }
    sqlite3_result_value(context, argv[truth ? 1 : 2]);
}

// Year/Month/Day/Hour/Minute/Second of a stored date; null for anything that is not a date.
template <int DbDateParts::*Part>
void DatePart(sqlite3_context* context, int, sqlite3_value** argv)
{
    DbDateParts parts;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !ParseDbDate(TextOf(argv[0]), parts)) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, parts.*Part);
}

void RoundedMoney(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        sqlite3_result_double(context, RoundMoney(sqlite3_value_double(argv[0])));
    else
        sqlite3_result_value(context, argv[0]);
}

// An amount as the book holds it: a whole number, a double read by the one rule, or the decimal
// text of an exact sum; any other value as the engine reads it as a number. Nothing for null and
// for what no amount holds (infinite, past 30 digits).
std::optional<Money> AmountOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return Money::FromInteger(sqlite3_value_int64(value));
    case SQLITE_TEXT:
        if (std::optional<Money> exact = Money::Parse(QString::fromUtf8(TextOf(value))))
            return exact;
        break;
    default:
        break;
    }
    return Money::FromDouble(sqlite3_value_double(value));
}

// pw_add(balance, amount): the balance moved by the amount, exactly. A result the book cannot keep
// exactly fails the statement (kBalanceLimitCode); null stays null.
void AddAmounts(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::optional<Money> balance = AmountOf(argv[0]);
    const std::optional<Money> amount = AmountOf(argv[1]);
    if (!balance || !amount) {
        sqlite3_result_error(context, "pw_add: not an amount", -1);
        return;
    }
    const Money sum = *balance + *amount;
    if (!sum.FitsDouble()) {
        sqlite3_result_error(context, "pw_add: the balance has more than 15 digits", -1);
        sqlite3_result_error_code(context, kBalanceLimitCode);
        return;
    }
    sqlite3_result_double(context, sum.ToDouble());
}

// sum(x) as the engine's, but exact: whole numbers alone give their whole sum; with amounts among
// them the exact sum to four decimals, a double when that keeps it, else its text. Only a value no
// amount holds (infinite, past 30 digits) leaves the sum to doubles, as the engine's.
struct ExactSum {
    // Ten-thousandths; copied in and out, since the engine aligns its memory for 8 bytes only.
    unsigned char units[sizeof(Money::Units)];
    double approximate;
    long long count;
    bool fraction;
    bool inexact;
};

void SumStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    auto* sum = static_cast<ExactSum*>(sqlite3_aggregate_context(context, sizeof(ExactSum)));
    if (!sum) {
        sqlite3_result_error_nomem(context);
        return;
    }
    ++sum->count;
    sum->approximate += sqlite3_value_double(argv[0]);
    sum->fraction = sum->fraction || type != SQLITE_INTEGER;
    if (sum->inexact)
        return;
    const std::optional<Money> amount = AmountOf(argv[0]);
    Money::Units units;
    std::memcpy(&units, sum->units, sizeof units);
    if (!amount || __builtin_add_overflow(units, amount->ToUnits(), &units))
        sum->inexact = true;
    std::memcpy(sum->units, &units, sizeof units);
}

void SumFinal(sqlite3_context* context)
{
    const auto* sum = static_cast<const ExactSum*>(sqlite3_aggregate_context(context, 0));
    if (!sum || sum->count == 0) {
        sqlite3_result_null(context);
        return;
    }
    if (sum->inexact) {
        sqlite3_result_double(context, sum->approximate);
        return;
    }
    Money::Units units;
    std::memcpy(&units, sum->units, sizeof units);
    const Money total = Money::FromUnits(units);
    const Money::Units whole = units / 10000;
    if (sum->fraction && total.FitsDouble())
        sqlite3_result_double(context, total.ToDouble());
    else if (!sum->fraction && whole >= std::numeric_limits<sqlite3_int64>::min() && whole <= std::numeric_limits<sqlite3_int64>::max())
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(whole));
    else
        ResultText(context, total.ToText());
}

// A yes/no value as the book stores it: -1 for every true value, 0 for false.
void Bit(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        sqlite3_result_int(context, sqlite3_value_int64(argv[0]) != 0 ? -1 : 0);
        return;
    case SQLITE_FLOAT:
        sqlite3_result_int(context, sqlite3_value_double(argv[0]) != 0 ? -1 : 0);
        return;
    case SQLITE_TEXT: {
        const QByteArray word = TextOf(argv[0]).trimmed().toByteArray().toLower();
        if (word == "true" || word == "t" || word == "yes" || word == "on")
            sqlite3_result_int(context, -1);
        else if (word == "false" || word == "f" || word == "no" || word == "off")
            sqlite3_result_int(context, 0);
        else
            sqlite3_result_value(context, argv[0]);
        return;
    }
    default:
        sqlite3_result_value(context, argv[0]);
        return;
    }
}

void Date(sqlite3_context* context, int, sqlite3_value** argv)
{
    DbDateParts parts;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && ParseDbDate(TextOf(argv[0]), parts))
        ResultText(context, CanonicalDateText(parts));
    else
        sqlite3_result_value(context, argv[0]);
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);
struct Entry {
    const char* name;
    int arguments;
    Function function;
};

const Entry kFunctions[] = {
    {"cstr", 1, Cstr},
    {"iif", 3, IIf},
    {"year", 1, DatePart<&DbDateParts::year>},
    {"month", 1, DatePart<&DbDateParts::month>},
    {"day", 1, DatePart<&DbDateParts::day>},
    {"hour", 1, DatePart<&DbDateParts::hour>},
    {"minute", 1, DatePart<&DbDateParts::minute>},
    {"second", 1, DatePart<&DbDateParts::second>},
    {"pw_money", 1, RoundedMoney},
    {"pw_date", 1, Date},
    {"pw_bit", 1, Bit},
    {"pw_add", 2, AddAmounts},
};
}

int RegisterDbFunctions(sqlite3* db)
{
    for (const Entry& e : kFunctions) {
        const int rc = sqlite3_create_function(db, e.name, e.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                               e.function, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    // In place of the engine's own sum, for every statement on the book.
    return sqlite3_create_function(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, SumStep, SumFinal);
}
