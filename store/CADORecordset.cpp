/*
 * Runs one SQL statement and keeps its entire result in memory, so rows and fields can still be
 * read after the SQLite statement is gone. Open translates the text, steps through the result and
 * appends the cells row by row to one flat vector; MoveFirst and MoveNext only shift a row index
 * over it. The GetFieldValue overloads fetch their cell through At and weigh its stored type
 * against the declared kind of the column to choose a conversion. Failures in Open and At go
 * through RecordError, which keeps code and text here and passes the code to the database.
 */
#include "store/CADORecordset.h"

#include "platform/Numbers.h"
#include "store/JetTranslator.h"

#include <QLocale>
#include <algorithm>
#include <climits>
#include <cmath>

// Has to stand before sqlite3.h, since a macro defined after the include cannot affect what that
// header declares.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {
// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Drops the fraction and then saturates: -2.7 gives -2, 1e12 gives 2147483647.
int TruncateToInt(double value)
{
    // NaN has to go first: it passes through std::clamp unchanged, and converting it to int is
    // undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
}

// The database is borrowed, not owned, and has to outlive the recordset. A null pointer is
// accepted; Open then fails with SQLITE_MISUSE.
CADORecordset::CADORecordset(CADODatabase* db) : m_db(db) {}

CADORecordset::~CADORecordset()
{
    Close();
    m_query.clear();
    m_lastErrorText.clear();
}

// Keeps m_query and the last error on purpose: Open with an empty statement reruns the former, and
// a failed Open calls this after recording the latter.
void CADORecordset::Close()
{
    m_open = false;
    m_columns.clear();
    m_cells.clear();
    m_rows = 0;
    m_row = 0;
}

// The code is printed as eight hex digits, so SQLITE_RANGE (25) shows as 00000019. The query is
// joined by + outside the arg call, so a %1 inside the SQL text is not taken for a placeholder.
void CADORecordset::RecordError(int code, const QString& description)
{
    if (m_db)
        m_db->NoteFailure(code);
    m_lastErrorCode = static_cast<quint32>(code);
    m_lastErrorDescription = description;
    m_lastErrorText = QStringLiteral("Query = ") + m_query + QLatin1Char('\n')
        + QStringLiteral("CADORecordset Error\n\tCode = %1\n\tCode meaning = %2\n\tSource = %3\n\tDescription = %4\n")
              .arg(QStringLiteral("%1").arg(m_lastErrorCode, 8, 16, QLatin1Char('0')), QString::fromUtf8(sqlite3_errstr(code)),
                   QStringLiteral("SQLite"), description);
}

// On false the recordset is closed and empty, with the reason in the last-error fields. Values
// bind to the placeholders in order.
bool CADORecordset::Open(const QString& statement, const QVariantList& values)
{
    Close();
    if (!statement.isEmpty())
        m_query = statement;
    if (m_db)
        m_db->NoteFailure(0);
    if (!m_db || !m_db->IsOpen()) {
        RecordError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
        return false;
    }
    CADODatabase::Failure failure;
    // When this returns true the failure is reported as if the statement had run, and nothing is
    // translated or executed.
    if (m_db->Injected(m_query, failure)) {
        RecordError(failure.code, failure.description);
        return false;
    }
    const JetStatement translated = JetTranslator::Translate(m_query);
    if (translated.kind != JetStatement::Plain) {
        // Statements that change the schema or the key return no rows.
        if (!m_db->RunTranslated(translated, values, failure)) {
            RecordError(failure.code, failure.description);
            return false;
        }
        // Open but without columns or rows, so IsEOF is true at once and a read loop does nothing.
        m_open = true;
        return true;
    }
    // From here on the statement belongs to this function, and each way out below has to finalize
    // it.
    sqlite3_stmt* stmt = m_db->Prepare(translated.sql, values, failure);
    if (!stmt) {
        RecordError(failure.code, failure.description);
        return false;
    }
    const int count = sqlite3_column_count(stmt);
    m_columns.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // SQLite gives a null pointer for an expression such as sum(t_money), which has no
        // declared type, so it is replaced before the view is built.
        const char* decl = sqlite3_column_decltype(stmt, i);
        m_columns.push_back(Column{QString::fromUtf8(sqlite3_column_name(stmt, i)), ColumnKindOf(QByteArrayView(decl ? decl : ""))});
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Exactly count cells are appended per row, nulls included; At depends on this to compute
        // a position.
        for (int i = 0; i < count; ++i) {
            Cell cell;
            // SQLite types each value, not each column, so one column may hold integers in some
            // rows and reals in others. That is why the readers look at the cell type as well as
            // the column kind.
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                cell.type = Cell::Integer;
                cell.integer = sqlite3_column_int64(stmt, i);
                break;
            case SQLITE_FLOAT:
                cell.type = Cell::Real;
                cell.real = sqlite3_column_double(stmt, i);
                break;
            case SQLITE_TEXT:
                cell.type = Cell::Text;
                // The byte length is passed along so that text with an embedded NUL is not cut
                // short.
                cell.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
                break;
            case SQLITE_BLOB:
                // Only the type is kept, not the bytes. The text and int readers answer false for
                // it, the double and Money readers 0.
                cell.type = Cell::Blob;
                break;
            default:
                break;
            }
            m_cells.push_back(std::move(cell));
        }
        ++m_rows;
    }
    // Code and message are copied before sqlite3_finalize, since later calls on the connection may
    // replace them. Close then drops the rows read so far, so a partial result never passes for a
    // complete one.
    if (rc != SQLITE_DONE) {
        RecordError(sqlite3_extended_errcode(m_db->m_db), QString::fromUtf8(sqlite3_errmsg(m_db->m_db)));
        sqlite3_finalize(stmt);
        Close();
        return false;
    }
    sqlite3_finalize(stmt);
    m_open = true;
    return true;
}

int CADORecordset::GetRecordCount() const
{
    return m_rows;
}

void CADORecordset::MoveFirst()
{
    m_row = 0;
}

void CADORecordset::MoveNext()
{
    // Stops one past the last row, the position IsEOF tests for.
    if (m_row < m_rows)
        ++m_row;
}

QString CADORecordset::GetFieldName(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        return QString();
    return m_columns[static_cast<size_t>(index)].name;
}

// The pointer leads into m_cells and holds only until the next Open or Close. A bad index, or a
// read past the last row, replaces the last error and is noted in the database too.
const CADORecordset::Cell* CADORecordset::At(int index)
{
    if (!m_open || index < 0 || index >= GetFieldCount() || m_row < 0 || m_row >= m_rows) {
        RecordError(SQLITE_RANGE, QStringLiteral("no field %1 in the current record").arg(index));
        return nullptr;
    }
    // Row-major position: with 3 columns, row 2 and index 1 give cell 7. The casts come before the
    // multiplication so that it cannot overflow int.
    return &m_cells[static_cast<size_t>(m_row) * m_columns.size() + static_cast<size_t>(index)];
}

bool CADORecordset::GetFieldValue(int index, QString& value, const QString& dateFormat)
{
    const Cell* cell = At(index);
    if (!cell)
        return false;
    const DbColumnKind kind = m_columns[static_cast<size_t>(index)].kind;
    switch (cell->type) {
    case Cell::Null:
        value.clear();
        return true;
    case Cell::Integer:
        if (kind == DbColumnKind::Bit)
            value = cell->integer ? QStringLiteral("T") : QStringLiteral("F");
        else
            value = QString::number(cell->integer);
        return true;
    case Cell::Real:
        // A Double column prints the shortest digits that read back as the same number. Other real
        // values, including sums without a declared type, are formatted as amounts.
        if (kind == DbColumnKind::Bit)
            value = cell->real != 0 ? QStringLiteral("T") : QStringLiteral("F");
        else if (kind == DbColumnKind::Double)
            value = QString::number(cell->real, 'g', QLocale::FloatingPointShortest);
        else
            value = MoneyText(cell->real); // amounts and arithmetic over them
        return true;
    case Cell::Text:
        if (kind == DbColumnKind::Date) {
            DbDateParts parts;
            // Text that does not parse as a date is not an error; it falls through and is returned
            // as stored.
            if (ParseDbDate(cell->text, parts)) {
                value = FormatDbDate(parts, dateFormat);
                return true;
            }
        }
        value = cell->text;
        return true;
    case Cell::Blob:
        return false;
    }
    return false;
}

bool CADORecordset::GetFieldValue(int index, int& value)
{
    const Cell* cell = At(index);
    if (!cell)
        return false;
    const bool bit = m_columns[static_cast<size_t>(index)].kind == DbColumnKind::Bit;
    switch (cell->type) {
    case Cell::Null:
        value = 0;
        return true;
    case Cell::Integer:
        // The column kind matters here: a stored 1 reads as -1 from a bit column and as 1 from
        // others.
        value = bit ? (cell->integer ? -1 : 0) : ClampToInt(cell->integer);
        return true;
    case Cell::Real:
        value = bit ? (cell->real != 0 ? -1 : 0) : TruncateToInt(cell->real);
        return true;
    case Cell::Text:
        value = ParseLeadingInt(cell->text);
        return true;
    case Cell::Blob:
        return false;
    }
    return false;
}

bool CADORecordset::GetFieldValue(int index, double& value)
{
    const Cell* cell = At(index);
    if (!cell)
        return false;
    const DbColumnKind kind = m_columns[static_cast<size_t>(index)].kind;
    // Set only after At succeeded, so a bad index leaves the caller's value alone, while null,
    // text and blob cells read 0 and still return true.
    value = 0;
    if (kind == DbColumnKind::Bit)
        return true;
    if (cell->type == Cell::Integer)
        value = static_cast<double>(cell->integer);
    else if (cell->type == Cell::Real)
        value = kind == DbColumnKind::Double ? cell->real : RoundMoney(cell->real);
    return true;
}

bool CADORecordset::GetFieldValue(int index, Money& value)
{
    const Cell* cell = At(index);
    if (!cell)
        return false;
    value = Money();
    if (m_columns[static_cast<size_t>(index)].kind == DbColumnKind::Bit)
        return true;
    std::optional<Money> read;
    if (cell->type == Cell::Integer)
        read = Money::FromInteger(cell->integer);
    else if (cell->type == Cell::Real)
        read = Money::FromDouble(cell->real);
    else if (cell->type == Cell::Text)
        read = Money::Parse(cell->text);
    // Text that is not an amount yields 0 with a true result, so callers cannot tell it from a
    // real zero.
    value = read.value_or(Money());
    return true;
}

bool CADORecordset::GetFieldValue(int index, QDateTime& value)
{
    DbDateParts parts;
    const Cell* cell = At(index);
    // Null is caught here because the DbDateParts overload accepts it and returns zero parts,
    // which are not the same as a null QDateTime.
    if (cell && cell->type == Cell::Null) {
        value = QDateTime();
        return true;
    }
    if (!GetFieldValue(index, parts))
        return false;
    value = DateTimeFromParts(parts);
    return true;
}

bool CADORecordset::GetFieldValue(int index, DbDateParts& value)
{
    const Cell* cell = At(index);
    if (!cell)
        return false;
    if (cell->type == Cell::Null) {
        value = DbDateParts();
        return true;
    }
    const DbColumnKind kind = m_columns[static_cast<size_t>(index)].kind;
    // Kind Other is let through as well, so date text in a column not declared as a date can still
    // be read if it parses.
    if (cell->type != Cell::Text || (kind != DbColumnKind::Date && kind != DbColumnKind::Other) || !ParseDbDate(cell->text, value))
        return false;
    return true;
}

bool CADORecordset::GetFieldValue(int index, bool& value)
{
    const Cell* cell = At(index);
    if (!cell)
        return false;
    if (cell->type == Cell::Null) {
        value = false;
        return true;
    }
    const DbColumnKind kind = m_columns[static_cast<size_t>(index)].kind;
    // Numbers in a column of kind Other count as bits too, while those in date or Double columns
    // are refused.
    if ((kind != DbColumnKind::Bit && kind != DbColumnKind::Other) || (cell->type != Cell::Integer && cell->type != Cell::Real))
        return false;
    value = cell->type == Cell::Integer ? cell->integer != 0 : cell->real != 0;
    return true;
}
