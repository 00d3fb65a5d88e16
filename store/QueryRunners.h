#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class CADORecordset;
class IListControl;
class Money;

// The one-statement runners of the data functions, all on g_db. Values for '?' placeholders
// carry text that comes from a user or a file.

// Copies the first record's first n fields as text into texts[0..] (the list grows when shorter;
// entries past the field count are left alone). A query that cannot run shows "Select Error :"
// with the statement; no record returns false without a message. For a caller that acts on "no
// record", ReadRow tells the two apart.
bool SelectRow(const QString& statement, QStringList& texts, int n);
bool SelectRow(const QString& statement, const QVariantList& values, QStringList& texts, int n);
// The first record's first field as text; failures as SelectRow.
bool SelectValue(const QString& statement, QString& text);
bool SelectValue(const QString& statement, const QVariantList& values, QString& text);
// SelectRow that never takes a query that could not run for one without a record: true with found
// false (texts untouched) when there is no record; false without a message when the query cannot
// run, the caller naming the cause (BookFailureText).
bool ReadRow(const QString& statement, const QVariantList& values, QStringList& texts, int n, bool& found);
// The first record's first field as text; failures as ReadRow.
bool ReadValue(const QString& statement, const QVariantList& values, QString& text, bool& found);
// A one-field sum, exactly (the decimal text of a sum past what a double keeps included); 0, with
// present false, when it finds nothing. False without a message when the query cannot run.
bool ReadSum(const QString& statement, Money& sum, bool* present = nullptr);
// Opens the query in the recordset; shows "Select Error :" with the statement when it cannot run.
bool OpenQuery(CADORecordset& rs, const QString& statement, const QVariantList& values = {});
// The key of the row inserted last ("select @@identity"); false when it cannot be read.
bool SelectNewKey(int& key);
// Runs an insert and reads the new row's key into key (when given); when the key cannot be read
// shows keyError and returns false (the row stays). False without a message when the insert fails.
bool InsertAndReadKey(const QString& statement, const QVariantList& values, int* key, const QString& keyError);
// Runs an insert and reads the new row's key into key (when given). When the key cannot be read
// the insert is undone before keyError is shown, so a stored row is never reported as a failure.
// False without a message when the insert fails.
bool InsertAndReadKeyOrUndo(const QString& statement, const QVariantList& values, int* key, const QString& keyError);
// Runs one statement that returns no rows; silent.
bool ExecuteSQL(const QString& statement);
bool ExecuteSQL(const QString& statement, const QVariantList& values);
// Shows any query in the list: one column per field in front of its columns, titled with the
// field names ((listWidth - 15) / fields wide when a width is given), then one row per record.
// False when the query fails or has no field or no record; silent. *failure (when given) gets the
// engine's reason when the query could not run, and stays empty otherwise.
bool QueryToList(const QString& statement, IListControl* list, int listWidth = -1, QString* failure = nullptr);
