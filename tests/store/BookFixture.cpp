#include "tests/store/BookFixture.h"

#include "platform/AppPaths.h"
#include "store/CADORecordset.h"

namespace book_fixture {
namespace {
// The tables as the data functions create them (tabs, mixed case and spacing as written there).
const char* const kSchema[] = {
    "create table t_version (pkey integer identity primary key, name varchar(100))",
    "create table t_item (it_key integer identity primary key, it_highkey integer, it_isincome integer, it_order integer, "
    "it_flag integer, it_name varchar(100), it_use integer, it_prop integer default -1, it_memo varchar(250))",
    "create table t_acctype (at_key  integer IDENTITY primary key, at_name varchar(50), at_type integer, at_order integer)",
    "create table t_account (a_key integer identity primary key, a_kind integer, a_name varchar(50), a_number varchar(50), "
    "a_money currency, a_valuemoney currency, a_rate varchar(10), a_month varchar(10), a_outday varchar(15), "
    "a_money_month currency, a_money_plus currency, a_transday integer, a_memo varchar(255), a_check integer default -1)",
    "create table t_transfer ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(255), "
    "t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, "
    "t_halburate varchar(10), t_fee currency, t_card bit)",
    "create view itemview as  select high_t.it_key as highkey, low_t.it_key as lowkey,  high_t.it_name as highname, "
    "low_t.it_name as lowname, high_t.it_order as highorder, low_t.it_order as loworder, high_t.it_isincome as income, "
    "low_t.it_use as lowuse, low_t.it_memo as lowmemo from t_item as high_t, t_item as low_t where low_t.it_key<>-1 and "
    "low_t.it_highkey=high_t.it_key ",
    "create table t_buget_memo(yearmonth integer, bmemo memo)",
    "create table t_dayinfo (pkey integer identity primary key, tmonth integer, tday integer, isholi bit, islunar bit, name varchar(255))",
    "create table t_memo (pkey integer identity primary key, tdate date, title varchar(255), tmemo memo)",
};
}

QString BookPath(const QString& name)
{
    return HomeFolder() + QLatin1Char('/') + name;
}

QString ConnectionText(const QString& path)
{
    return QStringLiteral("Data Source=\"%1\";Mode=Share Deny Read|Share Deny Write").arg(path);
}

bool CreateBook(const QString& path, const QString& password)
{
    if (!CreateDatabaseFile(path)) {
        ADD_FAILURE() << "file not created";
        return false;
    }
    g_db.Close();
    g_db.SetConnectionString(ConnectionText(path));
    if (!g_db.Open()) {
        ADD_FAILURE() << g_db.GetLastErrorText().toStdString();
        return false;
    }
    QString escaped = password;
    escaped.replace(QLatin1Char('`'), QStringLiteral("``"));
    if (!g_db.Execute(QStringLiteral("ALTER Database Password `%1` ``").arg(escaped))) {
        ADD_FAILURE() << g_db.GetLastErrorText().toStdString();
        return false;
    }
    for (const char* statement : kSchema) {
        if (!g_db.Execute(QString::fromUtf8(statement))) {
            ADD_FAILURE() << statement << "\n" << g_db.GetLastErrorText().toStdString();
            return false;
        }
    }
    return true;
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
