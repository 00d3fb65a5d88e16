#pragma once
#include <QHash>
#include <QString>

// Where remembered login values are kept: the desktop's secret store in the program, memory in
// tests. Nothing is kept anywhere when no keyring is installed.
class IKeyring
{
public:
    enum class Status { Found, NotFound, Unavailable };

    virtual ~IKeyring() = default;
    // Unavailable when no secret store answers; value is set only when Found.
    virtual Status Read(const QString& key, QString* value) = 0;
    virtual bool Write(const QString& key, const QString& value) = 0;
    // True also when there was nothing to remove.
    virtual bool Remove(const QString& key) = 0;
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
    QHash<QString, QString> values;
};
