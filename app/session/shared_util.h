#pragma once

#include "session/shared_key.h"

#include <QString>
#include <QVariant>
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

    void put(SharedKey key, const QVariant &value);
    QString getString(SharedKey key, const QString &fallback) const;
    std::optional<QString> getStringNullable(SharedKey key) const;
    double getDouble();
    void remove(SharedKey key);
    QString getDeviceId();

private:
    std::unique_ptr<QSettings> m_store;
};
