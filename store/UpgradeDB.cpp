#include "store/UpgradeDB.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "store/CADODatabase.h"
#include "store/CTransactionGuard.h"
#include "store/QueryRunners.h"
#include "store/UserDB.h"

#include <QDir>
#include <QFileInfo>
#include <initializer_list>
#include <iterator>

namespace {
// One action of a step: a statement, a schema object re-created from its current statement, or
// a table renamed.
struct Action {
    enum Kind { Statement, Create, Rename };
    Kind kind;
    const char* text = nullptr;
    SchemaObject object = SchemaVersion;
    const char* newName = nullptr;

    Action(const char* statement) : kind(Statement), text(statement) {}
    Action(SchemaObject current) : kind(Create), object(current) {}
    Action(const char* oldName, const char* renamed) : kind(Rename), text(oldName), newName(renamed) {}

    bool Run() const
    {
        switch (kind) {
        case Statement:
            return ExecuteSQL(QString::fromLatin1(text));
        case Create:
            return ExecuteSQL(SchemaStatement(object));
        case Rename:
            return RenameTable(QString::fromLatin1(text), QString::fromLatin1(newName), &g_db);
        }
        return false;
    }
};

// All actions of a step as one unit: either every one stays or none.
bool RunStep(std::initializer_list<Action> actions)
{
    CTransactionGuard guard;
    if (!guard.IsActive())
        return false;
    for (const Action& action : actions) {
        if (!action.Run())
            return false;
    }
    return guard.Commit();
}

bool (*const kSteps[])() = {
    UpgradeDBTo2, UpgradeDBTo3, UpgradeDBTo4, UpgradeDBTo5, UpgradeDBTo6,
    UpgradeDBTo7, UpgradeDBTo8, UpgradeDBTo9, UpgradeDBTo10, UpgradeDBTo11, UpgradeDBTo12,
};
static_assert(std::size(kSteps) == kCurrentDBVersion - 1, "one step per version");
}

bool UpgradeDBTo2()
{
    // The first books kept the date as year, month and day columns and the memo as t_name. The
    // joined text ("2008-3-5") is stored as a canonical date by the date column's write rule.
    return RunStep({
        "create table t_transfer2 ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(50), "
        "t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, "
        "t_halburate varchar(10), t_fee currency, t_card bit)",
        "insert into t_transfer2 select t_key, Cstr(t_yyyy) +'-'+Cstr(t_mm) +'-'+Cstr(t_dd) as t_date,  t_low, t_name as t_memo, "
        "t_from, t_to, t_money, t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card from t_transfer",
        "DROP TABLE t_transfer",
        {"t_transfer2", "t_transfer"},
        "update t_version set name='2'",
    });
}

bool UpgradeDBTo3()
{
    return RunStep({SchemaItemView, "update t_version set name='3'"});
}

bool UpgradeDBTo4()
{
    // Copies match columns by name; the columns the current table adds take their defaults.
    return RunStep({
        {"t_account", "t_account_2"},
        SchemaAccount,
        "insert into t_account select t_account_2.*, 0 as a_valuemoney from t_account_2",
        "Drop table t_account_2",
        "update t_version set name='4'",
    });
}

bool UpgradeDBTo5()
{
    return RunStep({"drop view itemview", SchemaItemView, "update t_version set name='5'"});
}

bool UpgradeDBTo6()
{
    return RunStep({
        {"t_item", "t_item_bk"},
        SchemaItem,
        "insert into t_item select * from t_item_bk",
        "Drop table t_item_bk",
        "update t_version set name='6' where pkey=1",
    });
}

bool UpgradeDBTo7()
{
    return RunStep({SchemaBudget, SchemaBudgetMemo, "update t_version set name='7' where pkey=1"});
}

bool UpgradeDBTo8()
{
    return RunStep({SchemaMemo, SchemaDayInfo, "update t_version set name='8' where pkey=1"});
}

bool UpgradeDBTo9()
{
    return RunStep({
        {"t_account", "t_account_2"},
        SchemaAccount,
        "insert into t_account select t_account_2.* from t_account_2",
        "Drop table t_account_2",
        SchemaAuto,
        SchemaSecu,
        "update t_version set name='9' where pkey=1",
    });
}

bool UpgradeDBTo10()
{
    // "is not null": a comparison with null is never true and would copy no category at all.
    return RunStep({
        {"t_item", "t_item_2"},
        SchemaItem,
        "insert into t_item select t_item_2.* from t_item_2 where it_key is not null",
        "Drop table t_item_2",
        "drop view itemview",
        SchemaItemView,
        "update t_version set name='10' where pkey=1",
    });
}

bool UpgradeDBTo11()
{
    return RunStep({
        "ALTER TABLE t_transfer ALTER COLUMN t_memo VARCHAR(255) NULL",
        "update t_version set name='11' where pkey=1",
    });
}

bool UpgradeDBTo12()
{
    // Empty in the rows already there: their edits and deletes decide from the accounts as they
    // are then, as before.
    return RunStep({
        "ALTER TABLE t_transfer ADD COLUMN t_movedfrom integer",
        "ALTER TABLE t_transfer ADD COLUMN t_movedfromval bit",
        "ALTER TABLE t_transfer ADD COLUMN t_movedto integer",
        "ALTER TABLE t_transfer ADD COLUMN t_movedtoval bit",
        "update t_version set name='12' where pkey=1",
    });
}

bool UpgradeDB(const QString& id, bool* reported)
{
    QStringList row;
    if (!SelectRow(QStringLiteral("select name from t_version where pkey=1"), row, 1))
        return false;
    const int version = ParseLeadingInt(row.value(0));
    if (version == kCurrentDBVersion)
        return g_db.UpdateWriteRules();
    if (version > kCurrentDBVersion) {
        ShowMessage(QStringLiteral("사용하고자 하는 가계부 데이타 파일이\n\n현재 사용하는 페니웰의 버전보다 상위 버전의 페니웰로 "
                                   "만들어졌습니다.\n\n상위버전의 페니웰을 사용하기를 권해드립니다."),
                    Mb::Ok | Mb::IconInformation);
        return true;
    }

    const QDateTime now = Clock::Now();
    const QString stem = id
        + QString::asprintf("_%04d-%02d-%02d_%02d;%02d", now.date().year(), now.date().month(), now.date().day(),
                            now.time().hour(), now.time().minute());
    const QString folder = GetAppPath(QStringLiteral("Data/db_backup"));
    const QString copy = folder + QLatin1Char('/') + stem + QStringLiteral(".mdb");

    g_db.Close();
    // A copy made within the same minute already holds the book as it was before: it stays. A
    // copy counts only once it reads back as the book.
    QString failure;
    const bool copied = QFileInfo::exists(copy)
        || (FileOps::MakePrivateFolder(folder) && CopyBookFile(UserDBPath(id), copy, false, &failure));
    if (!g_db.Open())
        return false;
    if (!copied) {
        // Without the copy the book is not touched: a failed step could not be undone by hand.
        if (failure.isEmpty())
            failure = QDir::toNativeSeparators(copy) + QStringLiteral("\n\n디스크의 남은 공간과 폴더의 권한을 확인하십시오.");
        ShowMessage(QStringLiteral("DB구조를 변경하기 전에 %1.mdb파일을 백업하지 못했습니다.\n\n").arg(id) + failure);
        if (reported)
            *reported = true;
        return false;
    }
    ShowMessage(QStringLiteral("DB구조가 변경되어 db table을 변경합니다.\n\n%1.mdb파일을 data\\db_backup\\%2.mdb 파일로 백업하였습니다."
                               "\n\n업데이트에 실패했을 경우를 대비해서 당분간은 이 파일을 삭제하지 마시기 바랍니다.\n\n[확인]을 누르면 "
                               "계속 진행됩니다.")
                    .arg(id, stem),
                Mb::Ok | Mb::IconInformation);

    // A version below 1 is no version of ours: no step applies to it.
    for (int from = version; from >= 1 && from < kCurrentDBVersion; ++from) {
        if (!kSteps[from - 1]())
            return false;
    }
    return version < 1 || g_db.UpdateWriteRules();
}
