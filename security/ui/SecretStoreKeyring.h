#pragma once
#include "security/Keyring.h"

#include <QString>

namespace QKeychain {
class Job;
}

// The desktop's secret store (Secret Service or KWallet) through QtKeychain. Each call waits for
// its answer in a local event loop; a store that does not answer in time counts as missing for
// the rest of the run, so that no later call waits again.
class SecretStoreKeyring : public IKeyring
{
public:
    explicit SecretStoreKeyring(QString service = QStringLiteral("Pennywell"), int timeoutMs = 60000);

    Status Read(const QString& key, QString* value) override;
    void ReadLater(const QString& key, ReadDone done) override;
    bool Write(const QString& key, const QString& value) override;
    bool Remove(const QString& key) override;

private:
    enum class Outcome { Done, NotFound, Failed, Missing };
    // Runs the job (which deletes itself once finished) and waits for it.
    Outcome Run(QKeychain::Job* job, QString* text);

    QString m_service;
    int m_timeoutMs;
    bool m_missing = false;
};
