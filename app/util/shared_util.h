#pragma once

#include "util/shared_key.h"

#include <QString>
#include <QVariant>
#include <optional>

class QSettings;

// The one access layer to the settings store (an INI file in the config location).
class SharedUtil
{
public:
    // Opens the store's default container; a path overrides the standard file (tests).
    static void open(const QString &path = {});
    static bool isOpen();
    static QString filePath();
    static void sync();

    static void put(SharedKey key, const QVariant &value);
    static QString getString(SharedKey key, const QString &fallback);
    static std::optional<QString> getStringNullable(SharedKey key);
    static double getDouble();
    static void remove(SharedKey key);
    static QString getDeviceId();

private:
    static QSettings &store();
};
