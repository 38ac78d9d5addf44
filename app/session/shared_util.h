#pragma once

#include "session/shared_key.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

// The settings store: the one access layer to the key-value file (an INI file in the config
// location). Made once by the composition root; only it and the session touch the file.
class SharedUtil
{
public:
    // Opens the store's default container; a path overrides the standard file.
    explicit SharedUtil(const QString &path = {});
    ~SharedUtil();
    SharedUtil(const SharedUtil &) = delete;
    SharedUtil &operator=(const SharedUtil &) = delete;

    QString filePath() const;
    void sync();

    // False when the file could not take the change (a read-only or full folder); the
    // handler set below hears of each such failure.
    bool put(SharedKey key, const QVariant &value);
    QString getString(SharedKey key, const QString &fallback) const;
    std::optional<QString> getStringNullable(SharedKey key) const;
    double getDouble();
    bool remove(SharedKey key);
    // The stored id, made when there is none; the same for the whole run even when it could
    // not be stored.
    QString getDeviceId();
    void setWriteFailedHandler(std::function<void()> handler) { m_writeFailed = std::move(handler); }

private:
    bool commit();
    std::unique_ptr<QSettings> m_store;
    std::function<void()> m_writeFailed;
    std::optional<QString> m_deviceId;
};
