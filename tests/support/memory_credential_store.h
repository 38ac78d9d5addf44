/*
 * Holds credentials in a hash that lasts as long as the object; its coroutines await nothing and
 * report only Ok or NotFound.
 */
#pragma once

#include "platform/credential_store.h"

#include <QHash>

// The credential store at the boundary, for tests that need a session but no keyring.
class MemoryCredentialStore : public CredentialStore
{
public:
    using CredentialStore::CredentialStore;
    QHash<QString, QString> values;
    QCoro::Task<CredentialResult> read(QString key) override
    {
        // Presence decides, not content: a stored empty string is still Ok.
        co_return values.contains(key) ? CredentialResult{CredentialResult::Ok, values.value(key), {}}
                                       : CredentialResult{CredentialResult::NotFound, {}, {}};
    }
    QCoro::Task<CredentialResult> write(QString key, QString value) override
    {
        values.insert(key, value);
        co_return CredentialResult{CredentialResult::Ok, {}, {}};
    }
    // Removing a key that was not stored also gives Ok.
    QCoro::Task<CredentialResult> remove(QString key) override
    {
        values.remove(key);
        co_return CredentialResult{CredentialResult::Ok, {}, {}};
    }
};
