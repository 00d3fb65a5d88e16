#pragma once
#include <QString>
#include <functional>

class IComboControl;

// Each user owns one encrypted book "Data/<id>.mdb" in the home folder; the login password is
// its key and the book is held exclusively while the user works.

// The logged-in user; empty until the first successful OpenUserDB.
extern QString g_sUser;

// The schema of a new book, in creation order, ended by an empty entry. The upgrades re-create
// tables and the view from the same texts.
enum SchemaObject {
    SchemaVersion = 0,
    SchemaItem,
    SchemaAccType,
    SchemaAccount,
    SchemaTransfer,
    SchemaInputs,
    SchemaItemView,
    SchemaBudget,
    SchemaBudgetMemo,
    SchemaDayInfo,
    SchemaMemo,
    SchemaAuto,
    SchemaSecu,
    SchemaCount
};
extern const char* const g_szCreateTables[SchemaCount + 1];
// The statement of one schema object.
QString SchemaStatement(SchemaObject object);

// The current schema version.
constexpr int kCurrentDBVersion = 12;

// Creates, builds and opens a new user's book (keyed from the start) and logs the user in. The
// book is built under a temporary name and renamed once its schema has committed, so a failed or
// killed creation never leaves a half book that takes the id.
bool CreateUserDB(const QString& id, const QString& password);
// Opens the user's book into g_db, checks its structure (a damaged book is named and left as it
// is), brings its schema up to date, switches the per-user options and logs the user in. After a
// failure no book is left open in g_db.
bool OpenUserDB(const QString& id, const QString& password);
// Changes the open book's password after checking the current one; the change is proven before
// it is reported, and on failure the book stays as it was under the old password.
bool ChangeDBPassword(const QString& id, const QString& current, const QString& newPassword);
// Lists the users (the books in "Data") and selects the last one who logged in.
void FillUserCombo(IComboControl* combo);

// "Data/<id>.mdb" in the home folder.
QString UserDBPath(const QString& id);
// Copies a closed book file through a temporary name and compares the copy with its source before
// it is renamed into place, so the target is either a proven copy or what it was before. Without
// overwrite an existing target is left alone and the copy fails. *failure: the cause for the user.
bool CopyBookFile(const QString& source, const QString& target, bool overwrite, QString* failure = nullptr);
// At start-up: removes what killed creations and password changes left in "Data", and what killed
// copies and settings writes left in the home folder, "BackupDB" and "Data/db_backup".
void RemoveLeftoverBooks();

// Replaceable calls of book creation and opening; an empty hook is done without. The last two are
// filled by the application's windows; empty until then.
namespace UserDBHooks {
// Offers to seed a new book with the default categories and account kinds (runs on g_db);
// ImportDefaultCodes unless replaced.
extern std::function<void()> importDefaultCodes;
// Whether the Ctrl key is held down right now.
extern std::function<bool()> isCtrlKeyDown;
// Opens the SQL console modally on g_db, to repair a book whose upgrade failed; called only when
// the user held Ctrl. g_db holds the failing book while it runs and is closed when it returns.
extern std::function<void()> openSqlConsole;
}
