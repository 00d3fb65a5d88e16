#pragma once
#include "security/Keyring.h"

#include <QString>

namespace QKeychain {
class Job;
}

// The desktop's secret store (Secret Service or KWallet) through QtKeychain. Each plain call waits
// for its answer in a local event loop; a store that does not answer in time counts as missing for
// the rest of the run, so that no later call waits again. The later calls never wait: their
// callers keep their own time limits.
class SecretStoreKeyring : public IKeyring
{
public:
    explicit SecretStoreKeyring(QString service = QStringLiteral("Pennywell"), int timeoutMs = 60000);

    Status Read(const QString& key, QString* value) override;
    void ReadLater(const QString& key, ReadDone done) override;
    bool Write(const QString& key, const QString& value) override;
    bool Remove(const QString& key) override;
    void WriteLater(const QString& key, const QString& value, ChangeDone done) override;
    void RemoveLater(const QString& key, ChangeDone done) override;

private:
    // Starts the job (which deletes itself once finished); done runs with its end.
    void StartLater(QKeychain::Job* job, ChangeDone done);
    enum class Outcome { Done, NotFound, Failed, Missing };
    // Runs the job (which deletes itself once finished) and waits for it.
    Outcome Run(QKeychain::Job* job, QString* text);

    QString m_service;
    int m_timeoutMs;
    bool m_missing = false;
};
