#pragma once

#include "platform/credential_store.h"

// Secrets in the desktop's keyring through QtKeychain (Secret Service on Linux).
// Never falls back to a file: without a keyring every operation reports Unavailable.
class KeychainCredentialStore : public CredentialStore
{
    Q_OBJECT
public:
    explicit KeychainCredentialStore(QString service, QObject *parent = nullptr);
    QCoro::Task<CredentialResult> read(QString key) override;
    QCoro::Task<CredentialResult> write(QString key, QString value) override;
    QCoro::Task<CredentialResult> remove(QString key) override;

private:
    QString m_service;
};
