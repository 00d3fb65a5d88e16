/*
 * Holds a connection to a book, an encrypted SQLite file, and runs statements written for the Jet
 * engine on it. The path and password are set first, opening keys and proves the file, and each
 * executed statement is translated and then sent down the path its kind needs: a plain run, a
 * table rebuild, an insert by column name or a password change. Inner steps hand a Failure
 * upwards, and the outer calls record it with the system's error where there is one. Transactions
 * are numbered savepoints, and actions registered for after the commit wait until the outermost
 * one is released. Tables with amount, date or yes/no columns carry triggers that bring written
 * values to one form, so the operations here that change a table's shape or name also renew its
 * triggers.
 */
#include "store/CADODatabase.h"

#include "platform/Cp949.h"
#include "platform/FileOps.h"
#include "platform/LeftoverFiles.h"
#include "platform/MessageBox.h"
#include "store/BookVfs.h"
#include "store/DbFunctions.h"
#include "store/DbText.h"
#include "store/JetTranslator.h"
#include "store/SqlTokenizer.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

// Has to stand before the include: the header declares sqlite3_key only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

// Shared by the whole program; its destructor closes the file and wipes the password at exit.
CADODatabase g_db;

namespace {
const QLatin1StringView kPasswordKey("Jet OLEDB:Database Password");

// withoutPassword becomes the connection text that RecordError puts into error messages, so the
// password must never get into it.
struct ConnectionParts {
    QString path;
    QString mode;
    bool hasPassword = false;
    QString password;
    QString withoutPassword;
};

// "key=value;key="quoted value";..." The password item is taken out of the text.
ConnectionParts ParseConnection(const QString& text)
{
    ConnectionParts parts;
    // Text without any '=' is taken as a bare path.
    if (!text.contains(QLatin1Char('='))) {
        parts.path = text.trimmed();
        parts.withoutPassword = text;
        return parts;
    }
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype start = pos;
        const qsizetype eq = text.indexOf(QLatin1Char('='), pos);
        // A tail without '=' is no item; it is carried over unchanged and ends the parse.
        if (eq < 0) {
            parts.withoutPassword += text.mid(start);
            break;
        }
        const QString key = text.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        while (pos < n && text[pos] == QLatin1Char(' '))
            ++pos;
        QString value;
        if (pos < n && (text[pos] == QLatin1Char('"') || text[pos] == QLatin1Char('\''))) {
            // Inside quotes a ';' is part of the value, and a doubled quote stands for one: "a""b"
            // is read as a"b.
            const QChar quote = text[pos++];
            while (pos < n) {
                if (text[pos] == quote) {
                    if (pos + 1 < n && text[pos + 1] == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += text[pos++];
            }
            // Whatever stands between the closing quote and the next ';' is skipped and not added
            // to the value.
            while (pos < n && text[pos] != QLatin1Char(';'))
                ++pos;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), pos);
            const qsizetype stop = semi < 0 ? n : semi;
            value = text.mid(pos, stop - pos).trimmed();
            pos = stop;
        }
        if (pos < n)
            ++pos; // the ';'
        // The continue leaves before the item is copied to withoutPassword, which is how the
        // password stays out of it.
        if (key.compare(kPasswordKey, Qt::CaseInsensitive) == 0) {
            parts.hasPassword = true;
            parts.password = value;
            continue;
        }
        if (key.compare(QLatin1StringView("Data Source"), Qt::CaseInsensitive) == 0)
            parts.path = value;
        else if (key.compare(QLatin1StringView("Mode"), Qt::CaseInsensitive) == 0)
            parts.mode = value;
        // The item is copied from the source text with its own spacing, quotes and ';', not put
        // together again from key and value.
        parts.withoutPassword += text.mid(start, pos - start);
    }
    // When the password was the last item, the one before it leaves its ';' at the end. It is
    // dropped unless the caller's text ended in one as well.
    if (parts.withoutPassword.endsWith(QLatin1Char(';')) && !text.endsWith(QLatin1Char(';')))
        parts.withoutPassword.chop(1);
    return parts;
}

// No mode at all counts as exclusive. A stated mode does so only when it names one of these words:
// "Share Deny Write" is exclusive, "Share Deny None" is not.
bool ExclusiveMode(const QString& mode)
{
    if (mode.isEmpty())
        return true;
    return mode.contains(QLatin1StringView("deny read"), Qt::CaseInsensitive)
        || mode.contains(QLatin1StringView("deny write"), Qt::CaseInsensitive)
        || mode.contains(QLatin1StringView("exclusive"), Qt::CaseInsensitive);
}

// The characters are overwritten before the release, since clear alone would give the memory back
// with the text still in it.
void Wipe(QString& text)
{
    text.fill(QChar(u'\0'));
    text.clear();
}

void Wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

QString EngineMessage(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Binds one value by the type its variant holds and returns the engine's code. The index counts
// from 1, as the engine counts parameters.
int BindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Stored as the engine stored its yes/no values: -1 for true.
        return sqlite3_bind_int64(stmt, index, value.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QDate: {
        // SQLITE_TRANSIENT makes the engine take its own copy; the local bytes are gone when this
        // block ends, long before the statement is stepped. The same holds for the other texts and
        // the blob below.
        const QByteArray text = CanonicalDateText(value.toDate()).toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QByteArray text = CanonicalDateText(value.toDateTime()).toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        // Any type not listed above, strings included, is bound as its text in UTF-8.
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// Under the exclusive lock decrypted pages stay valid between statements: keep a whole household
// book (up to 32 MiB) in memory instead of decrypting it again for every scan.
constexpr const char* kWorkingCache = "PRAGMA cache_size = -32768";
// The check of the structure reads every page once and needs none of them again: through a
// cache of 1 MiB it leaves no decrypted copy of the book resident after it.
constexpr const char* kCheckCache = "PRAGMA cache_size = -1024";

// Decides whether anything follows the first statement: "; ;" passes, "; DROP TABLE t" does not. A
// null or empty tail passes, while a trailing SQL comment counts as further text.
bool OnlySpaceOrSemicolons(const char* tail)
{
    for (; tail && *tail; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
            return false;
    }
    return true;
}
}

CADODatabase::CADODatabase() = default;

CADODatabase::~CADODatabase()
{
    // Close keeps the password, because a reopening needs it; the destructor therefore wipes it
    // separately.
    Close();
    Wipe(m_password);
}

// Opens nothing, it only sets what the next open will use. A text without a password item also
// clears a password that was set before.
void CADODatabase::SetConnectionString(const QString& text)
{
    ConnectionParts parts = ParseConnection(text);
    m_connection = parts.withoutPassword;
    m_path = parts.path;
    m_exclusive = ExclusiveMode(parts.mode);
    Wipe(m_password);
    if (parts.hasPassword)
        m_password = parts.password;
    // The string detaches from m_password before it is filled, so the password just stored stays
    // whole.
    Wipe(parts.password);
}

void CADODatabase::SetPassword(const QString& password)
{
    Wipe(m_password);
    m_password = password;
}

void CADODatabase::SetDataSource(const QString& path)
{
    m_path = path;
}

// Empty arguments keep what was set earlier, so the same book can be opened again without
// repeating its path or password. The second argument is not used.
bool CADODatabase::Open(const QString& connection, const QString&, const QString& password)
{
    Close();
    if (!connection.isEmpty())
        SetConnectionString(connection);
    // Applied after the connection text, which resets the password and would otherwise undo this
    // one.
    if (!password.isEmpty())
        SetPassword(password);
    return OpenFile(false);
}

// m_db is set only after the key, the lock, the first read and the function registration have all
// succeeded, so a failed open leaves the object closed. firstKey lets an empty file past the size
// check, for the moment when a new book takes its first password.
bool CADODatabase::OpenFile(bool firstKey)
{
    Close();
    if (m_path.isEmpty())
        return Fail(SQLITE_MISUSE, QStringLiteral("The connection text names no data source."));
    // A book is whole pages. An empty or cut file is damaged, and a key given to it would make
    // an empty book of it under whatever password was typed.
    if (!m_password.isEmpty() && !firstKey) {
        // A negative size passes the test below, which leaves it to the engine's own open to name
        // the cause.
        const qint64 size = FileOps::FileSize(m_path);
        if (size == 0 || (size > 0 && size % kBookPageSize != 0))
            return Fail(SQLITE_CORRUPT, QStringLiteral("The file is empty or not a whole number of pages."));
    }

    QByteArray key;
    if (!m_password.isEmpty()) {
        bool ok = false;
        // The key is the password's bytes in code page 949, not in UTF-8. ChangePassword has to
        // make its key the same way, or the book would not open again.
        key = ToCp949(m_password, &ok);
        if (!ok) {
            Wipe(key);
            return Fail(SQLITE_AUTH, QStringLiteral("The password holds a character outside code page 949."));
        }
    }

    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error and not a new, empty book.
    int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, SQLITE_OPEN_READWRITE, BookVfsName());
    const auto abandon = [&](int code) {
        // The engine mostly hands out a handle even when the open fails. It holds the message,
        // which has to be read before the handle is closed.
        const QString description = db ? EngineMessage(db) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close_v2(db);
        Wipe(key);
        return Fail(code, description);
    };
    if (rc != SQLITE_OK)
        return abandon(rc);
    // From here on codes carry their detail in the upper bits; NoteFailure masks these off where
    // the kind of failure is enough.
    sqlite3_extended_result_codes(db, 1);
    if (!key.isEmpty()) {
        // The key has to be given before anything reads the file. A wrong one is not noticed here
        // but at the read of sqlite_master below.
        rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
        Wipe(key);
        if (rc != SQLITE_OK)
            return abandon(rc);
        // Files keep the version-3 cipher settings, also under a later library.
        rc = sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return abandon(rc);
    }
    // The exclusive lock keeps every other connection out until the book is closed; the first
    // read proves the key. Without a key (a new book before its first password) only the read
    // lock is taken: an exclusive transaction would write the first page in the clear.
    const bool keyed = !m_password.isEmpty();
    // The order matters: the locking mode is set before the first lock is taken, and in exclusive
    // mode that lock outlasts the COMMIT. The legacy rename keeps ALTER TABLE from checking and
    // rewriting views that name the table, which AlterColumn needs while the old table is already
    // dropped.
    const char* const steps[] = {
        m_exclusive ? "PRAGMA locking_mode = EXCLUSIVE" : "PRAGMA locking_mode = NORMAL",
        "PRAGMA legacy_alter_table = ON",
        kWorkingCache,
        m_exclusive && keyed ? "BEGIN EXCLUSIVE" : "BEGIN",
        "SELECT count(*) FROM sqlite_master",
        "COMMIT",
    };
    for (const char* step : steps) {
        rc = sqlite3_exec(db, step, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return abandon(sqlite3_extended_errcode(db));
    }
    rc = RegisterDbFunctions(db);
    if (rc != SQLITE_OK)
        return abandon(rc);
    m_db = db;
    m_depth = 0;
    m_afterCommit.clear();
    // The number moves on with each successful open and each close, so an unchanged number means
    // the same connection.
    ++m_session;
    return true;
}

void CADODatabase::Close()
{
    // Closing twice does nothing, which Open and OpenFile rely on. An unfinished transaction is
    // rolled back by the engine, and the actions waiting for its commit are dropped without being
    // run.
    if (!m_db)
        return;
    // This form of close also accepts a handle with statements not yet finalized; the engine lets
    // go of it after the last of them.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_depth = 0;
    m_afterCommit.clear();
    ++m_session;
}

// Runs the action at once outside a unit, otherwise queues it under the current level. A non-null
// once keeps a second action with the same text from being queued. Only the pointer is stored, so
// that text has to live until the action has run or been dropped.
void CADODatabase::AfterCommit(std::function<void()> action, const char* once)
{
    if (m_depth == 0) {
        action();
        return;
    }
    // What waits belongs to this unit or one around it, so it is kept whenever this one is.
    for (const Waiting& waiting : m_afterCommit)
        if (once && waiting.once && std::strcmp(waiting.once, once) == 0)
            return;
    m_afterCommit.push_back({m_depth, std::move(action), once});
}

qint64 CADODatabase::GetLastInsertKey() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// Execute and BeginLevel call this with 0 to clear the traces of an earlier failure before they
// start.
void CADODatabase::NoteFailure(int code)
{
    m_failureCode = code;
    m_systemError = 0;
    m_failedFile.clear();
    // Taken in every case, so that an open that failed earlier is never laid on a later failure.
    const BookOpenFailure opened = TakeBookOpenFailure();
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 255 gives 10,
    // SQLITE_IOERR.
    const int primary = code & 0xff;
    // Only these two kinds of failure come with an error of the system behind them.
    if (!m_db || (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN))
        return;
    // The file layer's record is preferred because it names the file as well; the engine's number
    // comes without one.
    if (opened.error != 0) {
        m_systemError = opened.error;
        m_failedFile = QFile::decodeName(QByteArray::fromStdString(opened.path));
    } else {
        m_systemError = sqlite3_system_errno(m_db);
    }
}

void CADODatabase::RecordError(const Failure& failure)
{
    NoteFailure(failure.code);
    m_lastErrorCode = static_cast<quint32>(failure.code);
    m_lastErrorDescription = failure.description;
    // m_connection is the text from which the password was taken. The code is shown as eight
    // hexadecimal digits, 266 as 0000010a.
    m_lastErrorText = QStringLiteral("Connection String = ") + m_connection + QLatin1Char('\n')
        + QStringLiteral("CADODataBase Error\n\tCode = %1\n\tCode meaning = %2\n\tSource = %3\n\tDescription = %4\n")
              .arg(QStringLiteral("%1").arg(m_lastErrorCode, 8, 16, QLatin1Char('0')),
                   QString::fromUtf8(sqlite3_errstr(failure.code)), QStringLiteral("SQLite"), failure.description);
}

// Returns false so that a check can record its failure and leave in one statement.
bool CADODatabase::Fail(int code, const QString& description)
{
    RecordError(Failure{code, description});
    return false;
}

bool CADODatabase::Injected(const QString& statement, Failure& failure) const
{
    // The hook is given the statement as the caller wrote it, before translation. Without a hook,
    // or when it declines, failure stays untouched.
    if (!m_inject || !m_inject(statement))
        return false;
    // A refusal of the statement itself, or a read of the file that failed; failures of writes to
    // the disk are made through WriteFaults.
    failure = m_injectIoError ? Failure{SQLITE_IOERR_READ, QStringLiteral("disk I/O error (injected)")}
                              : Failure{SQLITE_ERROR, QStringLiteral("statement refused (injected)")};
    return true;
}

bool CADODatabase::Execute(const QString& statement)
{
    return Execute(statement, QVariantList());
}

// The row count and the last failure are reset before anything else, so a statement that fails
// does not leave the results of the one before it on show. Values are bound in the order given and
// must match the parameters in number.
bool CADODatabase::Execute(const QString& statement, const QVariantList& values)
{
    m_rowsAffected = 0;
    NoteFailure(0);
    if (!m_db)
        return Fail(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    Failure failure;
    if (Injected(statement, failure)) {
        RecordError(failure);
        return false;
    }
    if (!RunTranslated(JetTranslator::Translate(statement), values, failure)) {
        RecordError(failure);
        return false;
    }
    return true;
}

// Returns a statement with all its values bound, which the caller has to finalize, or null with
// failure set; a statement already compiled is finalized here on each failing path.
sqlite3_stmt* CADODatabase::Prepare(const QString& sql, const QVariantList& values, Failure& failure)
{
    const QByteArray utf8 = sql.toUtf8();
    // The engine reads a statement only up to a NUL: what follows one would silently not run.
    if (utf8.contains('\0')) {
        failure = Failure{SQLITE_MISUSE, QStringLiteral("the statement holds a NUL character")};
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        failure = Failure{sqlite3_extended_errcode(m_db), EngineMessage(m_db)};
        return nullptr;
    }
    // Blank text or a bare SQL comment compiles without an error code but gives no statement.
    if (!stmt) {
        failure = Failure{SQLITE_MISUSE, QStringLiteral("empty statement")};
        return nullptr;
    }
    // The engine compiles the first statement and points tail at the rest. tail points into utf8,
    // which has to be alive here.
    if (!OnlySpaceOrSemicolons(tail)) {
        sqlite3_finalize(stmt);
        failure = Failure{SQLITE_MISUSE, QStringLiteral("only one statement may run at a time")};
        return nullptr;
    }
    const int expected = sqlite3_bind_parameter_count(stmt);
    // The engine would take a parameter left unbound as null, so a wrong number of values is
    // refused before anything runs.
    if (expected != values.size()) {
        sqlite3_finalize(stmt);
        failure = Failure{SQLITE_RANGE, QStringLiteral("the statement takes %1 values, %2 were given").arg(expected).arg(values.size())};
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i) {
        rc = BindValue(stmt, i + 1, values[i]);
        if (rc != SQLITE_OK) {
            failure = Failure{rc, EngineMessage(m_db)};
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

bool CADODatabase::Run(const QString& sql, const QVariantList& values, Failure& failure)
{
    // Steps the statement to its end and drops any rows. That makes it fit for a SELECT run for
    // its effect, such as the export in Rekey.
    sqlite3_stmt* stmt = Prepare(sql, values, failure);
    if (!stmt)
        return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        failure = Failure{sqlite3_extended_errcode(m_db), EngineMessage(m_db)};
    else
        m_rowsAffected = sqlite3_changes(m_db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

namespace {
// The first column of every row, as text.
bool FirstColumn(sqlite3* db, const QString& sql, const QStringList& args, QStringList& out, int& code, QString& message)
{
    // Takes the bare handle and returns code and message apart, leaving it to the caller to record
    // them. Rows are appended to out, which is not cleared, and a failure midway leaves those
    // already read in it.
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        code = sqlite3_extended_errcode(db);
        message = EngineMessage(db);
        return false;
    }
    QList<QByteArray> keep;
    for (int i = 0; i < args.size(); ++i) {
        keep.append(args[i].toUtf8());
        sqlite3_bind_text(stmt, i + 1, keep.last().constData(), static_cast<int>(keep.last().size()), SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0)));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        code = sqlite3_extended_errcode(db);
        message = EngineMessage(db);
        return false;
    }
    return true;
}

// The text with every quoted name quoted as SqlTokenizer::QuoteName quotes it: rules that an earlier
// program wrote with other quotes are the same rules.
QString NamesQuotedAlike(const QString& sql)
{
    QList<SqlToken> tokens;
    // Text that cannot be split into tokens comes back unchanged. In UpdateWriteRules it then
    // merely differs from the composed rules, and these are written anew.
    if (!SqlTokenizer::Tokenize(sql, SqlDialect::Sqlite, tokens))
        return sql;
    QString out;
    for (const SqlToken& token : tokens) {
        if (token.type == SqlToken::Name)
            out += SqlTokenizer::QuoteName(SqlTokenizer::Value(sql, token));
        else
            out += SqlTokenizer::View(sql, token);
    }
    return out;
}
}

// Gives the name in the spelling the book holds, T_ITEM finding t_item for instance. Later lookups
// compare names exactly and would miss with the caller's spelling. Empty when there is no such
// table or the query fails.
QString CADODatabase::StoredTableName(const QString& table)
{
    QStringList names;
    int code = 0;
    QString message;
    FirstColumn(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
                {table}, names, code, message);
    return names.isEmpty() ? QString() : names.first();
}

// Runs body inside a savepoint, so its steps take effect together or not at all. Being a
// savepoint, it also works within a unit opened by BeginLevel.
bool CADODatabase::Atomically(const std::function<bool(Failure&)>& body, Failure& failure)
{
    if (!Run(QStringLiteral("SAVEPOINT pw_step"), {}, failure))
        return false;
    if (body(failure) && Run(QStringLiteral("RELEASE pw_step"), {}, failure))
        return true;
    Failure ignored;
    // After some failures, a full disk for one, the engine rolls the whole transaction back by
    // itself and the savepoint is gone. Otherwise ROLLBACK TO undoes the steps but leaves the
    // savepoint open, hence the RELEASE. Errors here go to ignored, so that the first cause is the
    // one reported.
    if (!sqlite3_get_autocommit(m_db)) {
        Run(QStringLiteral("ROLLBACK TO pw_step"), {}, ignored);
        Run(QStringLiteral("RELEASE pw_step"), {}, ignored);
    }
    return false;
}

// Picks the way a translated statement is run by its kind. Failures are only handed back; Execute
// records them.
bool CADODatabase::RunTranslated(const JetStatement& statement, const QVariantList& values, Failure& failure)
{
    switch (statement.kind) {
    case JetStatement::Invalid:
        failure = Failure{SQLITE_ERROR, statement.error};
        return false;
    case JetStatement::Plain:
        return Run(statement.sql, values, failure);
    case JetStatement::CreateTable:
    case JetStatement::AddColumn:
        // Table and triggers are made in one savepoint, so a new amount, date or yes/no column
        // never stays behind without its rules.
        return Atomically([&](Failure& f) { return Run(statement.sql, values, f) && RefreshWriteRules(statement.table, f); },
                          failure);
    case JetStatement::AlterColumn:
        return AlterColumn(statement, failure);
    case JetStatement::InsertSelect:
        return InsertByName(statement, values, failure);
    case JetStatement::ChangePassword:
        return ChangePassword(statement.newPassword, statement.oldPassword, failure);
    }
    return false;
}

bool CADODatabase::InsertByName(const JetStatement& statement, const QVariantList& values, Failure& failure)
{
    // The query's column names decide where each value goes, as "insert into t select *" did.
    const QByteArray utf8 = statement.sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Prepared only to learn the names of the result columns; this statement is never stepped.
    if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
        failure = Failure{sqlite3_extended_errcode(m_db), EngineMessage(m_db)};
        return false;
    }
    QStringList columns;
    // A query whose columns are named b and a leads to INSERT INTO t (b, a) followed by the query,
    // whatever the order of the columns in t. The names belong to the statement and are copied
    // before it is finalized.
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        columns.append(SqlTokenizer::QuoteName(QString::fromUtf8(sqlite3_column_name(stmt, i))));
    sqlite3_finalize(stmt);
    return Run(QStringLiteral("INSERT INTO %1 (%2) ").arg(SqlTokenizer::QuoteName(statement.table), columns.join(QStringLiteral(", ")))
                   + statement.sql,
               values, failure);
}

bool CADODatabase::AlterColumn(const JetStatement& statement, Failure& failure)
{
    // The engine cannot change a column in place: the table is built anew with the new
    // definition, its rows, key sequence, indexes and write rules carried over.
    return Atomically(
        [&](Failure& f) {
            const QString table = StoredTableName(statement.table);
            if (table.isEmpty()) {
                f = Failure{SQLITE_ERROR, QStringLiteral("no such table: ") + statement.table};
                return false;
            }
            QStringList create, sequence, indexes, hasSequence;
            int code = 0;
            QString message;
            const QString temp = table + QStringLiteral("__rebuild");
            QString newCreate;
            // All of this is read before DROP TABLE, which takes the indexes and the sequence
            // record along. Indexes without SQL text are the engine's own and come back with the
            // table definition. sqlite_sequence exists only once the book has had an AUTOINCREMENT
            // table, so it is looked for before it is queried.
            if (!FirstColumn(m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"), {table},
                             create, code, message)
                || !FirstColumn(m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL"),
                                {table}, indexes, code, message)
                || !FirstColumn(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'"), {}, hasSequence,
                                code, message)
                || (!hasSequence.isEmpty()
                    && !FirstColumn(m_db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {table}, sequence, code,
                                    message))) {
                f = Failure{code, message};
                return false;
            }
            if (create.isEmpty() || !JetTranslator::ReplaceColumn(create.first(), statement.column, statement.definition, temp, &newCreate)) {
                f = Failure{SQLITE_ERROR, QStringLiteral("no such column: ") + statement.column};
                return false;
            }
            const QString t = SqlTokenizer::QuoteName(table);
            const QString tt = SqlTokenizer::QuoteName(temp);
            // The copy goes by position, so the new definition must keep the columns in their
            // order. The old table has to go before the new one can take its name.
            if (!Run(newCreate, {}, f) || !Run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(tt, t), {}, f)
                || !Run(QStringLiteral("DROP TABLE %1").arg(t), {}, f)
                || !Run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tt, t), {}, f))
                return false;
            if (!sequence.isEmpty()) {
                const qint64 seq = sequence.first().toLongLong();
                // The copy sets the sequence to the highest key still present, which may be lower
                // than the last one given out. With a stored 12 and a highest row of 9, max puts
                // 12 back, and the keys 10 to 12 are not given out again.
                if (!Run(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"), {seq, table}, f))
                    return false;
                // When there was no record to update, as can happen with a table that had no rows
                // to copy, one is added.
                if (m_rowsAffected == 0 && !Run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), {table, seq}, f))
                    return false;
            }
            // The stored index texts name the table by its real name, so they can run only after
            // the rename.
            for (const QString& index : indexes) {
                if (!Run(index, {}, f))
                    return false;
            }
            // The triggers went with the dropped table; they are composed from the new column
            // types.
            return RefreshWriteRules(table, f);
        },
        failure);
}

// Removes the table's triggers whose names begin with pw_rules_ and leaves others alone. The
// underscores are escaped because LIKE takes a bare one for any character.
bool CADODatabase::DropWriteRules(const QString& table, Failure& failure)
{
    QStringList triggers;
    if (!FirstColumn(m_db,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE "
                                    "AND name LIKE 'pw\\_rules\\_%' ESCAPE '\\'"),
                     {table}, triggers, failure.code, failure.description))
        return false;
    // The names were all collected first, so no query is reading sqlite_master while the drops
    // change it.
    for (const QString& trigger : triggers) {
        if (!Run(QStringLiteral("DROP TRIGGER ") + SqlTokenizer::QuoteName(trigger), {}, failure))
            return false;
    }
    return true;
}

// Only composes the texts and changes nothing in the book. A table without amount, date or yes/no
// columns gives no triggers, an empty normalize and true.
bool CADODatabase::ComposeWriteRules(const QString& table, QStringList& triggers, QString& normalize, Failure& failure)
{
    triggers.clear();
    normalize.clear();
    const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(SqlTokenizer::QuoteName(table)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        failure = Failure{sqlite3_extended_errcode(m_db), EngineMessage(m_db)};
        return false;
    }
    QStringList columns, conditions, stored, assignments;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        // Result column 1 of table_info is the name and column 2 the declared type, from which the
        // kind is worked out.
        const DbColumnKind kind = ColumnKindOf(QByteArrayView(type ? type : ""));
        // These SQL functions have to be registered on the connection, or a write to a table with
        // such rules fails.
        const char* rule = kind == DbColumnKind::Currency ? "pw_money"
            : kind == DbColumnKind::Date                  ? "pw_date"
            : kind == DbColumnKind::Bit                   ? "pw_bit"
                                                          : nullptr;
        if (!rule)
            continue;
        const QString q = SqlTokenizer::QuoteName(name);
        const QString f = QString::fromLatin1(rule);
        columns.append(q);
        // IS NOT gives true or false for nulls as well, where <> would give null and the condition
        // would not hold.
        conditions.append(QStringLiteral("NEW.%1 IS NOT %2(NEW.%1)").arg(q, f));
        stored.append(QStringLiteral("%1 IS NOT %2(%1)").arg(q, f));
        assignments.append(QStringLiteral("%1 = %2(%1)").arg(q, f));
    }
    sqlite3_finalize(stmt);
    if (columns.isEmpty())
        return true;
    // Amounts are kept at four decimals, dates in their stored form and yes/no values as -1 or 0,
    // however they were written.
    const QString t = SqlTokenizer::QuoteName(table);
    const QString when = conditions.join(QStringLiteral(" OR "));
    const QString set = assignments.join(QStringLiteral(", "));
    // An amount written as 1.23001 is stored again as 1.23. The update made by the insert rule
    // sets off the update rule in turn, whose condition is then false as long as the functions
    // leave their own results unchanged.
    const QString body = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;").arg(t, set);
    // The insert rule comes before the update rule because UpdateWriteRules compares this list
    // with one sorted by name.
    triggers << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 BEGIN %4 END")
                    .arg(SqlTokenizer::QuoteName(QStringLiteral("pw_rules_ins_") + table), t, when, body)
             << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
                    .arg(SqlTokenizer::QuoteName(QStringLiteral("pw_rules_upd_") + table), columns.join(QStringLiteral(", ")), t, when, body);
    // Touches only rows that hold at least one value not yet in its stored form.
    normalize = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, set, stored.join(QStringLiteral(" OR ")));
    return true;
}

// Drops before it creates, since the new triggers bear the same names. It opens no savepoint of
// its own, so it has to be called inside Atomically, or a failure between the two steps would
// leave the table without rules.
bool CADODatabase::RefreshWriteRules(const QString& table, Failure& failure)
{
    QStringList triggers;
    QString normalize;
    if (!DropWriteRules(table, failure) || !ComposeWriteRules(table, triggers, normalize, failure))
        return false;
    for (const QString& trigger : triggers)
        if (!Run(trigger, {}, failure))
            return false;
    return true;
}

// Compares the rules each table has with those composed for it now and rewrites only where they
// differ, so a book that is up to date is not written to. It stops at the first failure; each
// table has a savepoint of its own, so those already done keep their new rules.
bool CADODatabase::UpdateWriteRules()
{
    if (!m_db)
        return Fail(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    Failure failure;
    QStringList tables;
    if (!FirstColumn(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                          "ORDER BY name"),
                     {}, tables, failure.code, failure.description)) {
        RecordError(failure);
        return false;
    }
    for (const QString& table : tables) {
        QStringList triggers, present;
        QString normalize;
        if (!ComposeWriteRules(table, triggers, normalize, failure)
            || !FirstColumn(m_db,
                            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE "
                                           "AND name LIKE 'pw\\_rules\\_%' ESCAPE '\\' ORDER BY name"),
                            {table}, present, failure.code, failure.description)) {
            RecordError(failure);
            return false;
        }
        // The engine keeps the text a trigger was created with, so the rules can be compared as
        // text once the names are quoted alike.
        for (QString& trigger : present)
            trigger = NamesQuotedAlike(trigger);
        if (present == triggers)
            continue;
        // Rules of an earlier program: the new ones, and the values written before them brought
        // to the form the new ones keep.
        if (!Atomically([&](Failure& f) { return RefreshWriteRules(table, f) && (normalize.isEmpty() || Run(normalize, {}, f)); }, failure)) {
            RecordError(failure);
            return false;
        }
    }
    return true;
}

// Does the rename and the renewal of the rules as one step. Failures are returned and not
// recorded.
bool CADODatabase::Rename(const QString& oldName, const QString& newName, Failure& failure)
{
    return Atomically(
        [&](Failure& f) {
            const QString table = StoredTableName(oldName);
            if (table.isEmpty()) {
                f = Failure{SQLITE_ERROR, QStringLiteral("no such table: ") + oldName};
                return false;
            }
            // The triggers carry the table's name in their own names and in their bodies, so they
            // are removed before the rename and composed again for the new name.
            return DropWriteRules(table, f)
                && Run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(SqlTokenizer::QuoteName(table), SqlTokenizer::QuoteName(newName)),
                       {}, f)
                && RefreshWriteRules(newName, f);
        },
        failure);
}

// Takes one of two ways: an empty book without a password gets its first key by being reopened, a
// book with one is written anew by Rekey. Both close the connection, so statements and remembered
// sessions from before do not carry over.
bool CADODatabase::ChangePassword(const QString& newPassword, const QString& oldPassword, Failure& failure)
{
    // The connection is closed on the way, which would throw away any open transaction.
    if (m_depth > 0 || !sqlite3_get_autocommit(m_db)) {
        failure = Failure{SQLITE_MISUSE, QStringLiteral("The password cannot change inside a transaction.")};
        return false;
    }
    // For a book that has no password yet, the old one given must be empty too.
    if (oldPassword != m_password) {
        failure = Failure{SQLITE_AUTH, QStringLiteral("The current password is not correct.")};
        return false;
    }
    if (newPassword.isEmpty()) {
        failure = Failure{SQLITE_MISUSE, QStringLiteral("A book cannot be left without a password.")};
        return false;
    }
    bool ok = false;
    QByteArray key = ToCp949(newPassword, &ok);
    if (!ok) {
        Wipe(key);
        failure = Failure{SQLITE_AUTH, QStringLiteral("The new password holds a character outside code page 949.")};
        return false;
    }
    if (m_password.isEmpty()) {
        Wipe(key);
        // A new book takes its first key before anything is written to it, so that no page of
        // it is ever stored in the clear.
        QStringList pages;
        if (!FirstColumn(m_db, QStringLiteral("PRAGMA page_count"), {}, pages, failure.code, failure.description))
            return false;
        // A page count of 0 means that the file is still empty.
        if (pages.isEmpty() || pages.first().toLongLong() != 0) {
            failure = Failure{SQLITE_MISUSE, QStringLiteral("A book that already holds data without a key cannot take one.")};
            return false;
        }
        Close();
        m_password = newPassword;
        // The true lets the empty file past the size check in OpenFile, which holds only for this
        // first key.
        if (OpenFile(true))
            return true;
        // Copied before the Open below, which would record its own failure over this one. The
        // password is wiped first, so that the empty book opens without a key again.
        failure = Failure{static_cast<int>(m_lastErrorCode), m_lastErrorDescription};
        Wipe(m_password);
        Open();
        return false;
    }
    const bool changed = Rekey(newPassword, key, failure);
    Wipe(key);
    return changed;
}

namespace {
// Turns the error number of a file operation into an engine code, so that a full disk met while
// creating or replacing the file is reported like one met by a statement. A used-up quota counts
// as full; what is not listed counts as an I/O error.
int CodeOfErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return SQLITE_FULL;
    case EROFS:
    case EACCES:
    case EPERM:
        return SQLITE_READONLY;
    default:
        return SQLITE_IOERR;
    }
}

// The journal has to go as well: one left behind could be played back into a later file of the
// same name. A missing file is no failure here, so the results are not looked at.
void RemoveWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}
}

QString CADODatabase::RekeyPath(const QString& path)
{
    // Beside the book under its name, or under a short hidden name where the journal's name would
    // pass the longest name a folder holds (the book of an id from before ids were held shorter).
    const QString suffix = QLatin1Char('.') + LeftoverFiles::PidText() + QLatin1StringView(kRekeySuffix);
    const QFileInfo book(path);
    // The length is counted in encoded bytes, as the limit is; a Korean syllable takes three in
    // UTF-8. The journal's name is measured because it is the longest one used.
    if (QFile::encodeName(book.fileName() + suffix + QStringLiteral("-journal")).size() <= NAME_MAX)
        return path + suffix;
    // mid(1) drops the suffix's leading dot, so .abc becomes .pw-abc. The file stays in the book's
    // folder, since it is to take the book's place by a rename.
    return book.path() + QStringLiteral("/.pw-") + suffix.mid(1);
}

bool CADODatabase::Rekey(const QString& newPassword, const QByteArray& key, Failure& failure)
{
    // The engine's own rekey rewrites the open file in place and reports success although a write
    // of it failed. Instead the book is written anew under the new key beside the old one, proven
    // (structure, row counts and key sequences), and only then put in the old one's place.
    const QString before = Fingerprint(failure);
    if (before.isEmpty())
        return false;
    const QString book = m_path;
    const QString rekeyed = RekeyPath(book);
    // A leftover of an earlier attempt under this name would get in the way of the new file.
    RemoveWithJournal(rekeyed);
    // Only fills failure in and returns false; once the new file exists, restore has to clean up
    // as well.
    const auto fileFailure = [&](int error, const QString& what) {
        failure = Failure{CodeOfErrno(error), what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
        return false;
    };
    const auto restore = [&] {
        // The old file was never touched: the book goes on under its old password.
        RemoveWithJournal(rekeyed);
        // After a failed export the old connection is still open and is kept. After the Close
        // below it is gone, and OpenFile uses m_password, which still holds the old password.
        if (!m_db && !OpenFile(false))
            failure.description += QStringLiteral(" (the book could not be opened again)");
        return false;
    };

    int error = 0;
    // Created beforehand so that the file is private before the export writes the first page to
    // it.
    if (!FileOps::CreatePrivateFile(rekeyed, &error))
        return fileFailure(error, rekeyed);
    // Kept apart from failure, so that a detach failing after a failed export does not hide the
    // export's cause.
    Failure detachFailure;
    // One transaction: the new file is written and flushed once, not once per table.
    const bool exported = Run(QStringLiteral("ATTACH DATABASE ?1 AS pw_rekeyed KEY ?2"), {rekeyed, key}, failure)
        && Run(QStringLiteral("BEGIN"), {}, failure)
        && Run(QStringLiteral("SELECT sqlcipher_export('pw_rekeyed')"), {}, failure) && Run(QStringLiteral("COMMIT"), {}, failure);
    // A step that failed may leave the transaction open, and DETACH does not work inside one.
    // Where the engine has already rolled back, there is nothing left to end.
    if (!sqlite3_get_autocommit(m_db)) {
        Failure ignored;
        Run(QStringLiteral("ROLLBACK"), {}, ignored);
    }
    if (!Run(QStringLiteral("DETACH DATABASE pw_rekeyed"), {}, detachFailure) && exported)
        failure = detachFailure;
    if (!exported || detachFailure.code != 0) {
        // The export function reports every failure as a plain error with the engine's message:
        // the message tells which one it was.
        if ((failure.code & 0xff) == SQLITE_ERROR) {
            for (const int code : {SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY, SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_CANTOPEN}) {
                if (failure.description == QString::fromUtf8(sqlite3_errstr(code)))
                    failure.code = code;
            }
        }
        return restore();
    }

    // Never rename a file that a connection holds.
    Close();
    {
        // A second connection opens the copy as any later open will, with the new password through
        // the normal path. Leaving the block closes it again before the file is renamed.
        CADODatabase proof;
        proof.m_path = rekeyed;
        proof.m_password = newPassword;
        if (!proof.OpenFile(false) || !proof.CheckStructure()) {
            failure = Failure{static_cast<int>(proof.m_lastErrorCode), proof.m_lastErrorDescription};
            return restore();
        }
        Failure proofFailure;
        const QString after = proof.Fingerprint(proofFailure);
        // A fingerprint that failed is empty and so never equals before; the code in proofFailure
        // tells that case from a copy that really differs.
        if (after != before) {
            failure = proofFailure.code ? proofFailure
                                        : Failure{SQLITE_CORRUPT, QStringLiteral("The rekeyed copy differs from the book.")};
            return restore();
        }
    }
    // The data has to reach the disk before the file takes the book's name, or a power loss could
    // leave the name on a file whose pages never arrived.
    if (!FileOps::SyncFile(rekeyed, &error)) {
        fileFailure(error, rekeyed);
        return restore();
    }
    // The point of no return: up to here each failure goes back to the untouched old file, after
    // it the change stands.
    if (!FileOps::ReplaceFile(rekeyed, book, &error)) {
        fileFailure(error, book);
        return restore();
    }
    QFile::remove(rekeyed + QStringLiteral("-journal"));
    // Set only now, because restore opens the old file with m_password.
    SetPassword(newPassword);
    // The change has happened; a book that will not open again now says so at its next use.
    OpenFile(false);
    return true;
}

// Returns one text that Rekey compares as a whole, or an empty one with failure set when a query
// fails. Each query sorts its rows, so the order in which things were created makes no difference.
QString CADODatabase::Fingerprint(Failure& failure)
{
    // What a faithful copy must have: the same schema, the same number of rows in every table,
    // the same key sequences.
    QStringList schema;
    if (!FirstColumn(m_db,
                     QStringLiteral("SELECT type || '|' || name || '|' || tbl_name || '|' || coalesce(sql, '') FROM sqlite_master "
                                    "ORDER BY type, name"),
                     {}, schema, failure.code, failure.description))
        return QString();
    QStringList tables;
    if (!FirstColumn(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), {}, tables,
                     failure.code, failure.description))
        return QString();
    QStringList lines = schema;
    for (const QString& table : tables) {
        QStringList count;
        if (!FirstColumn(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(SqlTokenizer::QuoteName(table)), {}, count,
                         failure.code, failure.description))
            return QString();
        // A table t with 42 rows adds the line "t: 42".
        lines.append(table + QStringLiteral(": ") + count.value(0));
    }
    // The engine makes this table only for books with AUTOINCREMENT keys, and reading it in others
    // would fail.
    if (tables.contains(QStringLiteral("sqlite_sequence"))) {
        QStringList sequences;
        if (!FirstColumn(m_db, QStringLiteral("SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name"), {}, sequences,
                         failure.code, failure.description))
            return QString();
        lines += sequences;
    }
    return lines.join(QLatin1Char('\n'));
}

bool CADODatabase::CheckStructure()
{
    if (!m_db)
        return Fail(SQLITE_MISUSE, QStringLiteral("The book is not open."));
    if (sqlite3_exec(m_db, kCheckCache, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(sqlite3_extended_errcode(m_db), EngineMessage(m_db));
    QStringList report;
    int code = 0;
    QString message;
    // quick_check goes through the structure of the pages and records but leaves out comparing the
    // indexes with their tables, which the slower integrity_check does.
    const bool read = FirstColumn(m_db, QStringLiteral("PRAGMA quick_check"), {}, report, code, message);
    // The working size again whatever the check found; it sets a limit and reads nothing.
    sqlite3_exec(m_db, kWorkingCache, nullptr, nullptr, nullptr);
    if (!read)
        return Fail(code, message);
    // A sound book gives exactly one row, "ok". Otherwise each row names a problem, and the first
    // five become the description.
    if (report != QStringList{QStringLiteral("ok")})
        return Fail(SQLITE_CORRUPT, report.mid(0, 5).join(QLatin1Char('\n')));
    return true;
}

// Opens one more nested unit and returns its number, to be handed to EndLevel: 1 for the
// outermost, 0 when none was opened. The first savepoint outside a transaction also starts one. On
// a closed database 0 comes back without a recorded error.
int CADODatabase::BeginLevel()
{
    NoteFailure(0);
    if (!m_db)
        return 0;
    const int level = m_depth + 1;
    Failure failure;
    if (!Run(QStringLiteral("SAVEPOINT pw_level_%1").arg(level), {}, failure)) {
        RecordError(failure);
        return 0;
    }
    // Raised only after the savepoint exists, so a failed start leaves the count as it was.
    m_depth = level;
    return level;
}

bool CADODatabase::EndLevel(int level, bool commit)
{
    // A level above the current depth is stale, for example one begun before the book was closed,
    // as Close sets the depth to 0.
    if (!m_db || level < 1 || level > m_depth)
        return false;
    const QString name = QStringLiteral("pw_level_%1").arg(level);
    Failure failure;
    bool committed = false;
    if (commit) {
        // Releasing level 1 is the real commit and may fail on the disk; releasing an inner level
        // only merges it into the one around it. Savepoints opened later end along with it.
        committed = Run(QStringLiteral("RELEASE ") + name, {}, failure);
        if (!committed)
            RecordError(failure);
    }
    // Reached for a requested rollback and for a release that failed. Nothing is left to undo when
    // the engine has already rolled the transaction back.
    if (!committed && !sqlite3_get_autocommit(m_db)) {
        Failure ignored;
        if (Run(QStringLiteral("ROLLBACK TO ") + name, {}, ignored))
            Run(QStringLiteral("RELEASE ") + name, {}, ignored);
    }
    m_depth = level - 1;
    if (committed && level == 1) {
        // The actions may write again, and wait for a unit of their own.
        std::vector<Waiting> kept;
        // The queue is emptied before the actions run and the depth is 0 already. An action that
        // calls AfterCommit is thus served at once, and a unit it opens starts with an empty
        // queue.
        kept.swap(m_afterCommit);
        for (Waiting& waiting : kept)
            waiting.action();
    } else {
        // Kept inside a larger unit, the actions wait for that one; undone, they go.
        std::erase_if(m_afterCommit, [&](Waiting& waiting) {
            // Committing level 2 moves actions queued at level 2 or deeper to level 1, where they
            // wait on; undoing it removes them. Those queued at level 1 are untouched either way.
            // When level 1 itself is undone, nothing stays in the queue.
            if (waiting.level < level)
                return false;
            waiting.level = level - 1;
            return !committed;
        });
    }
    return committed;
}

// Records the failure itself, because Rename only hands it back. A null or closed database gives
// false with nothing recorded.
bool RenameTable(const QString& oldName, const QString& newName, CADODatabase* db)
{
    if (!db || !db->IsOpen())
        return false;
    CADODatabase::Failure failure;
    if (!db->Rename(oldName, newName, failure)) {
        db->RecordError(failure);
        return false;
    }
    return true;
}

// Makes just the file and opens nothing. The book has to be opened without a password next and
// given its first one through ChangePassword, which insists on a file that still has no pages.
bool CreateDatabaseFile(const QString& path)
{
    // An empty file is an empty book: it takes its key with the first password and holds no
    // page in the clear.
    if (QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("Database already exists: ") + path);
        return false;
    }
    // Readable by its owner only; the engine gives its journal the same mode.
    int error = 0;
    if (!FileOps::CreatePrivateFile(path, &error)) {
        ShowMessage(FileErrorText(error, path));
        return false;
    }
    return true;
}
