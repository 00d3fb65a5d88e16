/*
 * Builds real encrypted books through the global g_db and reads them back as text, so that a test
 * can compare whole tables with one string. CreateBook goes through CreateEmptyBook, which leaves
 * g_db open on the new file, and then sends the schema through Run on that same connection. The
 * fixtures share the connection with the helpers, so their teardown drops failure injection and
 * closes it before the next test.
 */
#include "tests/store/BookFixture.h"

#include "platform/AppPaths.h"
#include "store/CADORecordset.h"
#include "store/UserDB.h"

namespace book_fixture {
QString BookPath(const QString& name)
{
    return HomeFolder() + QLatin1Char('/') + name;
}

QString ConnectionText(const QString& path)
{
    return QStringLiteral("Data Source=\"%1\";Mode=Share Deny Read|Share Deny Write").arg(path);
}

bool CreateEmptyBook(const QString& path, const QString& password)
{
    if (!CreateDatabaseFile(path)) {
        ADD_FAILURE() << "file not created";
        return false;
    }
    // g_db may still be open on another book, so it is closed before its connection text changes.
    g_db.Close();
    g_db.SetConnectionString(ConnectionText(path));
    if (!g_db.Open()) {
        ADD_FAILURE() << g_db.GetLastErrorText().toStdString();
        return false;
    }
    QString escaped = password;
    // The password stands between backquotes in the statement, so one inside it has to be doubled:
    // the end of kPassword, `1, goes in as ``1.
    escaped.replace(QLatin1Char('`'), QStringLiteral("``"));
    if (!g_db.Execute(QStringLiteral("ALTER Database Password `%1` ``").arg(escaped))) {
        ADD_FAILURE() << g_db.GetLastErrorText().toStdString();
        return false;
    }
    return true;
}

bool Run(const QStringList& statements)
{
    for (const QString& statement : statements) {
        if (!g_db.Execute(statement)) {
            ADD_FAILURE() << statement.toStdString() << "\n" << g_db.GetLastErrorText().toStdString();
            return false;
        }
    }
    return true;
}

bool CreateBook(const QString& path, const QString& password)
{
    if (!CreateEmptyBook(path, password))
        return false;
    QStringList schema;
    for (int i = 0; i < SchemaCount; ++i)
        schema.append(SchemaStatement(static_cast<SchemaObject>(i)));
    return Run(schema);
}

QString Rows(const QString& statement, CADODatabase* db)
{
    CADORecordset rs(db);
    if (!rs.Open(statement))
        return QStringLiteral("ERROR");
    QStringList rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.GetFieldCount(); ++i) {
            QString text;
            // An unreadable field shows as "?" and the other fields keep their places. A query
            // without records gives an empty text, which differs from "ERROR".
            if (!rs.GetFieldValue(i, text))
                text = QStringLiteral("?");
            fields.append(text);
        }
        rows.append(fields.join(QLatin1Char('|')));
    }
    return rows.join(QLatin1Char('\n'));
}
}

void BookTest::SetUp()
{
    ASSERT_TRUE(book_fixture::CreateBook(book_fixture::BookPath()));
}

void BookTest::TearDown()
{
    g_db.SetFailureInjection({});
    g_db.Close();
}

void UserBookTest::SetUp()
{
    g_sUser.clear();
    UserDBHooks::importDefaultCodes = {};
    UserDBHooks::isCtrlKeyDown = {};
    UserDBHooks::openSqlConsole = {};
}

void UserBookTest::TearDown()
{
    g_db.SetFailureInjection({});
    g_db.Close();
    // Not the virtual one: a derived fixture's SetUp would open a book again.
    UserBookTest::SetUp();
}
