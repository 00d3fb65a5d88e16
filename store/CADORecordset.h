#pragma once
#include "store/CADODatabase.h"
#include "platform/Money.h"
#include "store/DbText.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <vector>

// The rows of one query, read whole when it opens, so the count is known at once. Lives for one
// query on the stack of the function that runs it. Fields are read by 0-based position; the
// declared type of a column decides its text form: null "", dates "%Y-%m-%d %H:%M:%S", bits "T"/"F",
// amounts with at most four decimals and no trailing zeros.
class CADORecordset
{
public:
    explicit CADORecordset(CADODatabase* db = &g_db);
    virtual ~CADORecordset();
    CADORecordset(const CADORecordset&) = delete;
    CADORecordset& operator=(const CADORecordset&) = delete;

    // Runs the statement (the last one when empty), with values for its '?' placeholders.
    // No integer option: Open(sql, {key}) must bind the key, never pick another overload.
    bool Open(const QString& statement = QString(), const QVariantList& values = QVariantList());
    bool IsOpen() const { return m_open; }
    void Close();

    int GetRecordCount() const;
    void MoveFirst();
    void MoveNext();
    bool IsEOF() const { return m_row >= GetRecordCount(); }

    int GetFieldCount() const { return static_cast<int>(m_columns.size()); }
    QString GetFieldName(int index) const;

    bool GetFieldValue(int index, QString& value, const QString& dateFormat = QString());
    // Null 0; a bit reads -1 when set; fractions are cut toward zero.
    bool GetFieldValue(int index, int& value);
    // Null, texts, dates and bits 0.
    bool GetFieldValue(int index, double& value);
    // An amount or a sum exactly: a double by the one rule (Money::FromDouble), whole numbers and
    // the decimal text of a sum past what a double keeps as they are; null, bits and other text 0.
    bool GetFieldValue(int index, Money& value);
    // Null gives an invalid (null) date-time; false for a field that is not a date.
    bool GetFieldValue(int index, QDateTime& value);
    // The date's parts without a local date-time (whose time-zone lookup costs more than a row of
    // a long list); null reads all zero.
    bool GetFieldValue(int index, DbDateParts& value);
    // Null false; false (value untouched) for a field that is not a bit.
    bool GetFieldValue(int index, bool& value);
    // The same read for a value used at once: null and errors read "" or 0.
    QString GetText(int index, const QString& dateFormat = QString())
    {
        QString value;
        GetFieldValue(index, value, dateFormat);
        return value;
    }
    int GetInt(int index)
    {
        int value = 0;
        GetFieldValue(index, value);
        return value;
    }
    double GetDouble(int index)
    {
        double value = 0;
        GetFieldValue(index, value);
        return value;
    }

    Money GetMoney(int index)
    {
        Money value;
        GetFieldValue(index, value);
        return value;
    }

    QString GetQuery() const { return m_query; }
    QString GetLastErrorText() const { return m_lastErrorText; }
    // The engine's own words for the last failure.
    QString GetLastErrorDescription() const { return m_lastErrorDescription; }
    quint32 GetLastErrorCode() const { return m_lastErrorCode; }

private:
    struct Cell {
        enum Type : quint8 { Null, Integer, Real, Text, Blob };
        Type type = Null;
        qint64 integer = 0;
        double real = 0;
        QString text;
    };
    struct Column {
        QString name;
        DbColumnKind kind;
    };

    const Cell* At(int index);
    void RecordError(int code, const QString& description);

    CADODatabase* m_db;
    QString m_query;
    QString m_lastErrorText;
    QString m_lastErrorDescription;
    quint32 m_lastErrorCode = 0;
    bool m_open = false;
    std::vector<Column> m_columns;
    std::vector<Cell> m_cells;
    int m_rows = 0;
    int m_row = 0;
};
