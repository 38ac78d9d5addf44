/*
 * Reads, writes and removes secrets through one QtKeychain job per call. Each coroutine sets up
 * its job, starts listening, starts the job, suspends until it has finished and turns its outcome
 * into a CredentialResult with resultOf().
 */
#include "platform/keychain_credential_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {
// Errors other than a missing entry, such as a locked or refused keyring, become Unavailable with
// the job's text. The value is passed on only with Ok.
CredentialResult resultOf(QKeychain::Job *job, QString value = {})
{
    CredentialResult r;
    switch (job->error()) {
    case QKeychain::NoError:
        r.status = CredentialResult::Ok;
        r.value = std::move(value);
        break;
    case QKeychain::EntryNotFound:
        r.status = CredentialResult::NotFound;
        break;
    default:
        r.status = CredentialResult::Unavailable;
        r.error = job->errorString();
        break;
    }
    return r;
}
}

KeychainCredentialStore::KeychainCredentialStore(QString service, QObject *parent)
    : CredentialStore(parent), m_service(std::move(service))
{
}

QCoro::Task<CredentialResult> KeychainCredentialStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    // Listen before starting: a backend may finish synchronously.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
    // The job deletes itself after reporting, so its result is taken straight after resuming, with
    // no further wait between.
    co_return resultOf(job, job->textData());
}

QCoro::Task<CredentialResult> KeychainCredentialStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
    co_return resultOf(job);
}

QCoro::Task<CredentialResult> KeychainCredentialStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
    auto r = resultOf(job);
    // The entry is gone either way, so removing an absent key counts as success and can be
    // repeated.
    if (r.status == CredentialResult::NotFound)
        r.status = CredentialResult::Ok;
    co_return r;
}
