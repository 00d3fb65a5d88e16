/*
 * Gives stores that implement only the blocking calls a callback form, records what a store last
 * said of each key, and supplies a store held in memory. The default Later methods run the
 * blocking call and invoke the callback before they return, so a caller must be ready for an
 * answer inside its own call.
 */
#include "security/Keyring.h"

namespace {
IKeyring* g_keyring = nullptr;
}

IKeyring* CurrentKeyring()
{
    return g_keyring;
}

IKeyring* SetKeyring(IKeyring* keyring)
{
    IKeyring* previous = g_keyring;
    g_keyring = keyring;
    return previous;
}

// done is called unchecked, so unlike the write and remove callbacks it must not be empty.
void IKeyring::ReadLater(const QString& key, ReadDone done)
{
    QString value;
    const Status status = Read(key, &value);
    done(status, value);
}

void IKeyring::WriteLater(const QString& key, const QString& value, ChangeDone done)
{
    const Change change = Write(key, value) ? Change::Done : Change::Refused;
    if (done)
        done(change);
}

void IKeyring::RemoveLater(const QString& key, ChangeDone done)
{
    const Change change = Remove(key) ? Change::Done : Change::Refused;
    if (done)
        done(change);
}

IKeyring::Known IKeyring::KnownValue(const QString& key, QString* value) const
{
    const auto known = m_known.constFind(key);
    if (known == m_known.constEnd())
        return Known::Unknown;
    if (value && known->first == Known::Value)
        *value = known->second;
    return known->first;
}

// Replaces whatever was recorded for the key; a value passed with a state other than Value is
// dropped.
void IKeyring::Learn(const QString& key, Known known, const QString& value)
{
    m_known.insert(key, {known, known == Known::Value ? value : QString()});
}

IKeyring::Status MemoryKeyring::Read(const QString& key, QString* value)
{
    if (!available)
        return Status::Unavailable;
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return Status::NotFound;
    if (value)
        *value = *found;
    return Status::Found;
}

bool MemoryKeyring::Write(const QString& key, const QString& value)
{
    if (!available)
        return false;
    values.insert(key, value);
    return true;
}

bool MemoryKeyring::Remove(const QString& key)
{
    // refuseRemove applies only to a key that is present; removing an absent one still succeeds.
    if (!available || (refuseRemove && values.contains(key)))
        return false;
    values.remove(key);
    return true;
}
