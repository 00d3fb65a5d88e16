#pragma once
#include <QString>

// One statement of the book's dialect, read and ready for the engine.
struct JetStatement {
    enum Kind {
        Invalid,        // refused: see error
        Plain,          // sql runs as it stands
        CreateTable,    // sql creates table; the table's write rules follow it
        AddColumn,      // sql adds a column to table
        AlterColumn,    // table's column gets definition (the table is rebuilt)
        InsertSelect,   // rows of the query sql go into table, columns matched by name
        ChangePassword, // the book's key changes from oldPassword to newPassword
    };
    Kind kind = Invalid;
    QString sql;
    QString table;
    QString column;
    QString definition;
    QString newPassword;
    QString oldPassword;
    QString error;
};

// Reads statements as the data functions compose them (date literals "#m/d/y#", "select
// @@identity", true/false, identity keys, currency/bit/memo columns, the engine's functions,
// "ALTER Database Password", "ALTER TABLE ... ALTER COLUMN") and writes what the embedded engine
// runs with the same meaning. Works on tokens: what a quoted literal or a quoted name holds is
// never changed.
class JetTranslator
{
public:
    static JetStatement Translate(const QString& statement);

    // The stored create statement of a table with one column's definition replaced and the table
    // renamed; false when the statement or the column cannot be found.
    static bool ReplaceColumn(const QString& createSql, const QString& column, const QString& definition,
                              const QString& newTable, QString* out);
};
