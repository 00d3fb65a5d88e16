#include "store/DbFunctions.h"

#include "store/DbText.h"

#include <sqlite3.h>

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
    return SQLITE_OK;
}
