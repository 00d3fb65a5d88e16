#include "store/UserDB.h"

#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/CheckedFile.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/LeftoverFiles.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADODatabase.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/DateIndexes.h"
#include "store/ItemCodes.h"
#include "store/ListControl.h"
#include "store/UpgradeDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

QString g_sUser;

const char* const g_szCreateTables[SchemaCount + 1] = {
    "create table t_version (pkey integer identity primary key, name varchar(100))",
    "create table t_item (it_key integer identity primary key, it_highkey integer, it_isincome integer, it_order integer, "
    "it_flag integer, it_name varchar(100), it_use integer, it_prop integer default -1, it_memo varchar(250))",
    "create table t_acctype (at_key  integer IDENTITY primary key, at_name varchar(50), at_type integer, at_order integer)",
    "create table t_account (a_key integer identity primary key, a_kind integer, a_name varchar(50), a_number varchar(50), "
    "a_money currency, a_valuemoney currency, a_rate varchar(10), a_month varchar(10), a_outday varchar(15), "
    "a_money_month currency, a_money_plus currency, a_transday integer, a_memo varchar(255), a_check integer default -1)",
    "create table t_transfer ( t_key  integer identity primary key, t_date  date,  t_low integer, t_memo    varchar(255), "
    "t_from\tinteger, t_to\t\tinteger, t_money\tcurrency, t_type\tinteger, t_ttype\tinteger,t_halbu   integer, "
    "t_halburate varchar(10), t_fee currency, t_card bit, t_movedfrom integer, t_movedfromval bit, t_movedto integer, "
    "t_movedtoval bit)",
    "create table t_inputs (i_key integer identity primary key, i_datas varchar(255), i_type integer, i_order integer)",
    "create view itemview as  select high_t.it_key as highkey, low_t.it_key as lowkey,  high_t.it_name as highname, "
    "low_t.it_name as lowname, high_t.it_order as highorder, low_t.it_order as loworder, high_t.it_isincome as income, "
    "low_t.it_use as lowuse, low_t.it_memo as lowmemo from t_item as high_t, t_item as low_t where low_t.it_key<>-1 and "
    "low_t.it_highkey=high_t.it_key ",
    "create table t_buget (pkey integer identity primary key, yearmonth integer, item integer, bmoney Currency, flag1 integer, "
    "flag2 varchar(100))",
    "create table t_buget_memo(yearmonth integer, bmemo memo)",
    "create table t_dayinfo (pkey integer identity primary key, tmonth integer, tday integer, isholi bit, islunar bit, name varchar(255))",
    "create table t_memo (pkey integer identity primary key, tdate date, title varchar(255), tmemo memo)",
    "create table t_auto (a_key integer identity primary key, a_mode integer, a_type integer, a_datas varchar(255), "
    "a_x integer, a_y integer, a_next date, a_count integer default -1, a_hori integer, a_halbukey integer, "
    "a_a1 integer default -1, a_a2 integer default -1, a_s1 varchar(255), a_s2 varchar(255), a_order integer)",
    "create table t_secu (s_key integer identity primary key, s_pw varchar(255), s_title varchar(255), s_memo varchar(255), "
    "s_datas varchar(255), s_num varchar(255), s_a1 integer default -1, s_s1 varchar(255))",
    "",
};

namespace UserDBHooks {
std::function<void()> importDefaultCodes = [] { ImportDefaultCodes(); };
std::function<bool()> isCtrlKeyDown;
std::function<void()> openSqlConsole;
}

QString SchemaStatement(SchemaObject object)
{
    return QString::fromLatin1(g_szCreateTables[object]);
}

namespace {
const QLatin1StringView kDataFolder("Data");

QString OpenConnectionText(const QString& path, const QString& password)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";Jet OLEDB:Database Password='%2';"
                          "Mode=Share Deny Read|Share Deny Write")
        .arg(path, EscapedQuote(password));
}

QString NewFileConnectionText(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";Mode=Share Deny Read|Share Deny Write").arg(path);
}

QString Backquoted(QString password)
{
    password.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + password + QLatin1Char('`');
}

QString PasswordStatement(const QString& newPassword, const QString& oldPassword)
{
    return QStringLiteral("ALTER Database Password ") + Backquoted(newPassword) + QLatin1Char(' ') + Backquoted(oldPassword);
}

bool MakeDataFolder()
{
    return FileOps::MakePrivateFolder(GetAppPath(kDataFolder));
}

// A new book is built under this name beside its final one and renamed when it is complete.
QString CreationPath(const QString& path)
{
    return path + QLatin1Char('.') + LeftoverFiles::PidText() + QStringLiteral(".creating");
}

void RemoveWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// An id names a file in "Data" and nothing else: no folder part, no "." or "..".
bool IsFileStem(const QString& id)
{
    return !id.isEmpty() && id != QLatin1StringView(".") && id != QLatin1StringView("..") && !id.contains(QLatin1Char('/'))
        && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(u'\0'));
}

// A new book that could not be finished is taken away again, so its id stays free. The message
// names the real cause when the disk or the file is why.
bool AbandonNewBook(const QString& building, const QString& path, const QString& message)
{
    const QString cause = BookFailureCause(g_db, path);
    ShowMessage(cause.isEmpty() ? message : cause);
    g_db.Close();
    RemoveWithJournal(building);
    return false;
}
}

QString UserDBPath(const QString& id)
{
    return GetAppPath(kDataFolder) + QLatin1Char('/') + id + QStringLiteral(".mdb");
}

bool CopyBookFile(const QString& source, const QString& target, bool overwrite, QString* failure)
{
    int error = 0;
    QString where;
    if (CopyFileChecked(source, target, overwrite, &error, &where))
        return true;
    if (failure)
        *failure = FileErrorText(error, where);
    return false;
}

void RemoveLeftoverBooks()
{
    // "<id>.mdb.<pid>.creating", "<id>.mdb.<pid>.rekey" and ".pw-<pid>.rekey", with their journals,
    // of processes that are gone.
    static const QRegularExpression leftover(QStringLiteral("^(?:.+\\.mdb\\.|\\.pw-)([0-9]+)\\.(creating|rekey)(-journal)?$"));
    LeftoverFiles::RemoveDead(GetAppPath(kDataFolder), leftover);
    // The temporary files of copies and settings that killed processes were writing.
    for (const QString& folder : {HomeFolder(), GetAppPath(QStringLiteral("BackupDB")), GetAppPath(QStringLiteral("Data/db_backup"))})
        RemoveCheckedFileLeftovers(folder);
}

bool CreateUserDB(const QString& id, const QString& password)
{
    MakeDataFolder();
    const QString path = UserDBPath(id);
    if (!IsFileStem(id)) {
        ShowMessage(QStringLiteral("MDB파일 생성에 실패하였습니다."));
        return false;
    }
    if (FileExists(path)) {
        ShowMessage(path + QStringLiteral("\n\n 파일이 이미 존재합니다. \n\n다른 사용자 아이디를 입력하십시요."));
        return false;
    }
    // Built under a temporary name and renamed once complete: a creation that is killed or fails
    // never leaves a half book that takes the id.
    const QString building = CreationPath(path);
    RemoveWithJournal(building);
    if (!CreateDatabaseFile(building)) {
        ShowMessage(QStringLiteral("MDB파일 생성에 실패하였습니다."));
        return false;
    }

    g_db.Close();
    g_db.SetConnectionString(NewFileConnectionText(building));
    g_db.SetDataSource(building);
    if (!g_db.Open())
        return AbandonNewBook(building, path, QStringLiteral("DBOpen에 실패하였습니다."));
    // The key comes before anything is written: no page of the book is ever stored in the clear.
    if (!g_db.Execute(PasswordStatement(password, QString())))
        return AbandonNewBook(building, path, QStringLiteral("비밀번호 저장에 실패하였습니다."));

    {
        CTransactionGuard guard;
        for (int i = 0; i < SchemaCount; ++i) {
            const QString statement = SchemaStatement(static_cast<SchemaObject>(i));
            if (!g_db.Execute(statement))
                return AbandonNewBook(building, path, QStringLiteral("기초 테이블 생성에 실패했습니다..\n\n") + statement);
        }
        if (!g_db.Execute(QStringLiteral("insert into t_version  values(1,'%1')").arg(kCurrentDBVersion)) || !guard.Commit())
            return AbandonNewBook(building, path, QStringLiteral("DB버전 저장에 실패하였습니다."));
    }

    if (UserDBHooks::importDefaultCodes)
        UserDBHooks::importDefaultCodes();

    // Closed before the rename: a file that a connection holds is never renamed.
    g_db.Close();
    int error = 0;
    if (!FileOps::RenameNoReplace(building, path, &error)) {
        RemoveWithJournal(building);
        if (error == EEXIST)
            ShowMessage(path + QStringLiteral("\n\n 파일이 이미 존재합니다. \n\n다른 사용자 아이디를 입력하십시요."));
        else
            ShowMessage(FileErrorText(error, path));
        return false;
    }
    QFile::remove(building + QStringLiteral("-journal"));

    if (!OpenUserDB(id, password)) {
        g_db.Close();
        QFile::remove(path);
        return false;
    }
    return true;
}

bool OpenUserDB(const QString& id, const QString& password)
{
    MakeDataFolder();
    const QString path = UserDBPath(id);
    if (!IsFileStem(id) || !FileExists(path)) {
        ShowMessage(path + QStringLiteral("\n\n파일이 존재하지 않습니다."));
        return false;
    }
    g_db.Close();
    g_db.SetConnectionString(OpenConnectionText(path, password));
    g_db.SetDataSource(path);
    if (!g_db.Open()) {
        ShowMessage(OpenFailureText(
            g_db, QStringLiteral("데이타베이스 초기화에 실패했습니다.\n\n다른 프로그램이 DB를 열었거나 \n비밀번호가 틀릴 수 있습니다.")));
        return false;
    }
    // Damage is named before anything is written to the book (the upgrade, the indexes).
    if (!g_db.CheckStructure()) {
        const QString cause = BookFailureCause(g_db);
        g_db.Close();
        ShowMessage(cause.isEmpty() ? DamagedBookText(path) : cause);
        return false;
    }
    bool reported = false;
    if (!UpgradeDB(id, &reported)) {
        // A full disk, a read-only book or an input/output error is named as such; a copy that
        // could not be made has said so itself.
        if (!reported)
            ShowMessage(BookFailureText(QStringLiteral("DB테이블 변경에 실패하였습니다. 제작자에게 문의 하시기 바랍니다.")));
        // Ctrl held: the console on the failing book, to repair the schema by hand. The book is
        // open for that alone and closed after it.
        if (UserDBHooks::isCtrlKeyDown && UserDBHooks::isCtrlKeyDown() && UserDBHooks::openSqlConsole)
            UserDBHooks::openSqlConsole();
        g_db.Close();
        return false;
    }
    // Speed only: a book without them still works, so a failure here stops nothing.
    EnsureDateIndexes();
    SwitchUserOptions(id);
    g_sUser = id;
    return true;
}

bool ChangeDBPassword(const QString& id, const QString& current, const QString& newPassword)
{
    const QString path = UserDBPath(id);
    if (!IsFileStem(id) || !FileExists(path)) {
        ShowMessage(path + QStringLiteral("\n\n이 존재하지 않습니다."));
        return false;
    }
    // Only the book of that user: the open one could belong to somebody else.
    if (!g_db.IsOpen() || QFileInfo(g_db.GetFilePath()).canonicalFilePath() != QFileInfo(path).canonicalFilePath()) {
        ShowMessage(QStringLiteral("DB가 열려있지 않습니다."));
        return false;
    }
    // The book refuses a current password other than the one it was opened with. Otherwise it is
    // written anew under the new key and proven before it replaces the old file; any failure
    // leaves it as it was.
    if (!g_db.Execute(PasswordStatement(newPassword, current))) {
        if (FailedOnPassword(g_db)) {
            ShowMessage(QStringLiteral("현 비밀번호가 틀리거나\n\n비밀번호 변경에 실패하였습니다."));
        } else {
            const QString cause = BookFailureCause(g_db, path);
            ShowMessage(QStringLiteral("비밀번호를 바꾸지 못했습니다. 가계부는 이전 비밀번호 그대로입니다.")
                        + (cause.isEmpty() ? QString() : QStringLiteral("\n\n") + cause));
        }
        return false;
    }
    return true;
}

void FillUserCombo(IComboControl* combo)
{
    if (!combo)
        return;
    combo->ResetContent();
    const QString lastUser = CIniSection(QStringLiteral("LastPos")).GetString(QStringLiteral("sLastUser"), QString());
    // Exactly the books that can be opened: hidden ones too (an id may start with a dot), and
    // ".mdb" as written, since names are case-sensitive here.
    const QStringList files = QDir(GetAppPath(kDataFolder))
                                  .entryList(QDir::Files | QDir::Hidden | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    int chosen = -1;
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1StringView(".mdb")))
            continue;
        const QString user = file.chopped(4);
        if (!IsFileStem(user))
            continue;
        const int index = combo->AddString(user);
        if (chosen < 0 && user.compare(lastUser, Qt::CaseInsensitive) == 0)
            chosen = index;
    }
    if (chosen < 0 && combo->GetCount() > 0)
        chosen = 0;
    if (chosen >= 0)
        combo->SetCurSel(chosen);
}
