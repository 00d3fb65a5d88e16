#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <utility>

// Where remembered login values are kept: the desktop's secret store in the program, memory in
// tests. Nothing is kept anywhere when no keyring is installed.
class IKeyring
{
public:
    enum class Status { Found, NotFound, Unavailable };
    // How a write or a removal ended: NoAnswer when the store did not answer in the caller's time.
    enum class Change { Done, Refused, NoAnswer };

    using ReadDone = std::function<void(Status status, const QString& value)>;
    using ChangeDone = std::function<void(Change change)>;

    virtual ~IKeyring() = default;
    // Unavailable when no secret store answers; value is set only when Found.
    virtual Status Read(const QString& key, QString* value) = 0;
    // The same without waiting: done runs once the store answers, which may be at once or later
    // (or never, for a store that hangs: the caller keeps its own time limit).
    virtual void ReadLater(const QString& key, ReadDone done);
    virtual bool Write(const QString& key, const QString& value) = 0;
    // True also when there was nothing to remove.
    virtual bool Remove(const QString& key) = 0;
    // The same without waiting, as ReadLater; done may be empty.
    virtual void WriteLater(const QString& key, const QString& value, ChangeDone done);
    virtual void RemoveLater(const QString& key, ChangeDone done);

    // What the store last said in this run of a key's value, by the answers its callers took (in
    // time or late): Unknown until it has said, Nothing once it keeps none. value is set only for
    // Value.
    enum class Known { Unknown, Nothing, Value };
    Known KnownValue(const QString& key, QString* value = nullptr) const;
    void Learn(const QString& key, Known known, const QString& value = QString());

private:
    QHash<QString, std::pair<Known, QString>> m_known;
};

// The keyring in use (not owned); nullptr when none is installed.
IKeyring* CurrentKeyring();
// Installs keyring (nullptr for none) and returns the previous one.
IKeyring* SetKeyring(IKeyring* keyring);

// Values in memory; "available" switches the store off as a missing secret service would.
class MemoryKeyring : public IKeyring
{
public:
    Status Read(const QString& key, QString* value) override;
    bool Write(const QString& key, const QString& value) override;
    bool Remove(const QString& key) override;

    bool available = true;
    // A store that will not give a value up.
    bool refuseRemove = false;
    QHash<QString, QString> values;
};
