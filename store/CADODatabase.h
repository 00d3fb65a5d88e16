#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct JetStatement;

// The one connection to a user's book: an encrypted database file opened exclusively. Errors
// never escape: they are kept in the object and the call returns false.
//
// The connection text names the file and the mode ("Data Source="path";Mode=Share Deny Read|Share
// Deny Write"); the password is kept apart from it, in one private field, and reaches the engine
// only as the key.
class CADODatabase
{
public:
    CADODatabase();
    virtual ~CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    // Closes when open; a non-empty connection text replaces the stored one (and forgets the
    // kept password); a non-empty password replaces the kept one. Then opens the stored file
    // with the kept password: a wrong password or a file held by another connection fails.
    bool Open(const QString& connection = QString(), const QString& user = QString(), const QString& password = QString());
    bool IsOpen() const { return m_db != nullptr; }
    void Close();

    // Runs one statement of the book's dialect; a second statement chained behind it is refused.
    bool Execute(const QString& statement);
    // The same with values for the '?' placeholders: text from a user or a file goes this way.
    bool Execute(const QString& statement, const QVariantList& values);

    void SetConnectionString(const QString& text);
    QString GetConnectionString() const { return m_connection; }
    void SetPassword(const QString& password);
    // Whether the book was opened with this password (the current-password check).
    bool IsPassword(const QString& password) const { return password == m_password; }

    // The file named by the connection text.
    QString GetFilePath() const { return m_path; }
    // Names the file directly: a path never passes through a connection text, where a quote in
    // a file name could change which file is opened.
    void SetDataSource(const QString& path);

    // A quick check of the open book's structure: every page of every table and index is read and
    // its links followed. False with the error kept (SQLITE_CORRUPT for damage found) otherwise.
    bool CheckStructure();

    // Books are written in pages of this size; a file of another length is damaged.
    static constexpr qint64 kBookPageSize = 1024;
    // A book re-keyed by a password change is written under this name beside it first (or
    // ".pw-<pid>.rekey" where that name would be too long); one left by a killed process is
    // removed at the next start.
    static constexpr const char* kRekeySuffix = ".rekey";
    static QString RekeyPath(const QString& path);
    // The key of the row inserted last on this connection ("select @@identity").
    qint64 GetLastInsertKey() const;
    int GetRowsAffected() const { return m_rowsAffected; }

    // The engine's code of the failure of the last operation (a statement, a query, the end of a
    // transaction); 0 when it succeeded. Lets a data function's message name the real cause.
    int GetFailureCode() const { return m_failureCode; }
    // The system's errno behind that failure, where a file operation failed (0 otherwise).
    int GetSystemError() const { return m_systemError; }
    // The file that failure was about when it was not the book itself (a journal that could not
    // be made); empty otherwise.
    QString GetFailedFile() const { return m_failedFile; }

    // Runs the action once the outermost unit of statements now open is kept, or at once when
    // none is open. An action waiting in a unit that is undone, or on a connection that closes,
    // never runs: what a write tells the rest of the program goes this way, so an undone write
    // leaves no trace. An action given a name waits only once: while one of that name waits, a
    // second is dropped (news that the book changed is told once however many writes made it).
    void AfterCommit(std::function<void()> action, const char* once = nullptr);

    // The write rules live inside each book: those an earlier program made are replaced by the
    // current ones, and the rows written before are brought to their form. Writes nothing when
    // the book's rules are current.
    bool UpdateWriteRules();

    QString GetLastErrorText() const { return m_lastErrorText; }
    QString GetLastErrorDescription() const { return m_lastErrorDescription; }
    quint32 GetLastErrorCode() const { return m_lastErrorCode; }

    // Tests: while set, a statement (as the caller wrote it) for which the predicate answers
    // true fails as if the engine had refused it, or with ioError as an input/output error of the
    // book file would make it fail (a page that cannot be read). An empty predicate ends the
    // injection.
    using FailurePredicate = std::function<bool(const QString& statement)>;
    void SetFailureInjection(FailurePredicate predicate, bool ioError = false)
    {
        m_inject = std::move(predicate);
        m_injectIoError = ioError;
    }

private:
    friend class CADORecordset;
    friend class CTransactionGuard;
    friend bool RenameTable(const QString& oldName, const QString& newName, CADODatabase* db);

    struct Failure {
        int code = 0;
        QString description;
    };

    void RecordError(const Failure& failure);
    // Keeps the code of a failure with what the system says of it; 0 for success.
    void NoteFailure(int code);
    bool Fail(int code, const QString& description);
    bool Injected(const QString& statement, Failure& failure) const;

    // Prepares exactly one statement and binds the values; null with the failure on error.
    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& values, Failure& failure);
    // Runs one SQL text of the engine to its end.
    bool Run(const QString& sql, const QVariantList& values, Failure& failure);
    bool RunTranslated(const JetStatement& statement, const QVariantList& values, Failure& failure);
    bool InsertByName(const JetStatement& statement, const QVariantList& values, Failure& failure);
    bool AlterColumn(const JetStatement& statement, Failure& failure);
    bool ChangePassword(const QString& newPassword, const QString& oldPassword, Failure& failure);
    bool Rekey(const QString& newPassword, const QByteArray& key, Failure& failure);
    // The schema, the row count of every table and the key sequences, as text; empty on failure.
    QString Fingerprint(Failure& failure);
    // Opens m_path with m_password; firstKey lets an empty file take its first key.
    bool OpenFile(bool firstKey);
    bool Rename(const QString& oldName, const QString& newName, Failure& failure);
    // The triggers that keep a table's amounts at four decimals, its dates in stored form and its
    // yes/no values at -1 or 0; and the update that brings rows written before them to that form.
    bool ComposeWriteRules(const QString& table, QStringList& triggers, QString& normalize, Failure& failure);
    bool RefreshWriteRules(const QString& table, Failure& failure);
    bool DropWriteRules(const QString& table, Failure& failure);
    // Runs body inside a savepoint, undone when it fails.
    bool Atomically(const std::function<bool(Failure&)>& body, Failure& failure);
    // The table's name as stored (names are matched without regard to case); empty when none.
    QString StoredTableName(const QString& table);

    // Transaction nesting for CTransactionGuard: the level begun, or 0 on failure.
    int BeginLevel();
    bool EndLevel(int level, bool commit);

    sqlite3* m_db = nullptr;
    QString m_connection;
    QString m_path;
    bool m_exclusive = true;
    QString m_password;
    QString m_lastErrorText;
    QString m_lastErrorDescription;
    quint32 m_lastErrorCode = 0;
    int m_rowsAffected = 0;
    int m_failureCode = 0;
    int m_systemError = 0;
    QString m_failedFile;
    int m_depth = 0;
    quint64 m_session = 0;
    // AfterCommit's actions with the level of the unit they wait for.
    struct Waiting {
        int level = 0;
        std::function<void()> action;
        const char* once = nullptr;
    };
    std::vector<Waiting> m_afterCommit;
    FailurePredicate m_inject;
    bool m_injectIoError = false;
};

// The book of the logged-in user.
extern CADODatabase g_db;

// Renames a table (its key sequence and write rules go with it); false without a message when
// the table does not exist, the new name is taken or the database is closed.
bool RenameTable(const QString& oldName, const QString& newName, CADODatabase* db);
// Creates an empty book file that takes its key with its first password; shows the reason and
// returns false when the file exists or cannot be created.
bool CreateDatabaseFile(const QString& path);
