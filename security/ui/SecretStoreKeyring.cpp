/*
 * Reads, writes and removes secrets through QtKeychain jobs, either waiting for the answer or
 * reporting it to a callback. The plain calls go through Run, which waits in a local event loop
 * with a time limit; the later calls connect a handler, start the job and return. Both share
 * m_missing: once a job finds no backend or a wait times out, further calls answer without
 * starting a job. The later handlers use this object, so it must outlive their jobs.
 */
#include "security/ui/SecretStoreKeyring.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {
// What a finished job left behind; outlives a wait that gave up.
struct JobState {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
    // Set only while Run is waiting; otherwise null, and the handler has no loop to stop.
    QEventLoop* loop = nullptr;
};
}

SecretStoreKeyring::SecretStoreKeyring(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

SecretStoreKeyring::Outcome SecretStoreKeyring::Run(QKeychain::Job* job, QString* text)
{
    // The job was never started and so will never finish and delete itself, which is why it is
    // deleted by hand.
    if (m_missing) {
        delete job;
        return Outcome::Missing;
    }
    // Never a plain-text file in place of the store.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    // Shared between this call and the handler, because a job that ends after the time limit still
    // writes its result when Run's locals are gone.
    auto state = std::make_shared<JobState>();
    QObject::connect(job, &QKeychain::Job::finished, job, [state](QKeychain::Job* done) {
        state->finished = true;
        state->error = done->error();
        // Only a read job carries text; for writes and removals the cast gives null and the text
        // stays empty.
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            state->text = read->textData();
        if (state->loop)
            state->loop->quit();
    });
    job->start();
    // The job may have finished inside start(). Its handler then had no loop to quit, and entering
    // one now would wait out the whole time limit.
    if (!state->finished) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        timeout.start(m_timeoutMs);
        state->loop = &loop;
        // User input is held back until the wait ends, so a click or key cannot start another
        // action in the middle of this one. Timers and other events still run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The loop is about to go out of scope, and a job that finishes late must not call quit()
        // on it.
        state->loop = nullptr;
    }
    // The time limit passed. The job is left to end by itself, and m_missing spares later calls
    // the same wait.
    if (!state->finished) {
        m_missing = true;
        return Outcome::Missing;
    }
    switch (state->error) {
    case QKeychain::NoError:
        if (text)
            *text = state->text;
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return Outcome::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        m_missing = true;
        return Outcome::Missing;
    default:
        return Outcome::Failed;
    }
}

// Writes to value only when the entry is found, and value may be null. Other failures and a
// missing store both become Unavailable, but a plain failure does not set m_missing, so the next
// call tries again.
IKeyring::Status SecretStoreKeyring::Read(const QString& key, QString* value)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QString text;
    switch (Run(job, &text)) {
    case Outcome::Done:
        if (value)
            *value = text;
        return Status::Found;
    case Outcome::NotFound:
        return Status::NotFound;
    default:
        // A locked store the user did not open cannot serve this run either.
        return Status::Unavailable;
    }
}

// done is called without a test, so it must not be empty. When the store is already known to be
// missing, it runs before this method returns; callers must be ready for that.
void SecretStoreKeyring::ReadLater(const QString& key, ReadDone done)
{
    if (m_missing) {
        done(Status::Unavailable, QString());
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(key);
    // The answer comes with the job's end; the caller keeps its own time limit.
    QObject::connect(job, &QKeychain::Job::finished, job, [this, done = std::move(done)](QKeychain::Job* finished) {
        switch (finished->error()) {
        case QKeychain::NoError:
            // The static cast holds because this handler is connected only to the read job created
            // above.
            done(Status::Found, static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
            return;
        case QKeychain::EntryNotFound:
            done(Status::NotFound, QString());
            return;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            // Also makes the waiting calls in Run give up at once from now on.
            m_missing = true;
            done(Status::Unavailable, QString());
            return;
        default:
            done(Status::Unavailable, QString());
            return;
        }
    });
    job->start();
}

bool SecretStoreKeyring::Write(const QString& key, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    return Run(job, nullptr) == Outcome::Done;
}

bool SecretStoreKeyring::Remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    // An entry that was not there counts as success, since the caller wanted it gone.
    const Outcome outcome = Run(job, nullptr);
    return outcome == Outcome::Done || outcome == Outcome::NotFound;
}

// Shared by the later writes and removals. It takes over the job: one that is not started is
// deleted here, the others delete themselves. As in ReadLater, done may run before the return, but
// here it may also be empty.
void SecretStoreKeyring::StartLater(QKeychain::Job* job, ChangeDone done)
{
    if (m_missing) {
        delete job;
        if (done)
            done(Change::Refused);
        return;
    }
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, job, [this, done = std::move(done)](QKeychain::Job* finished) {
        const QKeychain::Error error = finished->error();
        if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented)
            m_missing = true;
        // Nothing to remove counts as removed.
        const bool removedNothing = error == QKeychain::EntryNotFound && qobject_cast<QKeychain::DeletePasswordJob*>(finished);
        // EntryNotFound is a success only for a removal; the same error on a write is reported as
        // Refused.
        if (done)
            done(error == QKeychain::NoError || removedNothing ? Change::Done : Change::Refused);
    });
    job->start();
}

void SecretStoreKeyring::WriteLater(const QString& key, const QString& value, ChangeDone done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    StartLater(job, std::move(done));
}

void SecretStoreKeyring::RemoveLater(const QString& key, ChangeDone done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    StartLater(job, std::move(done));
}
