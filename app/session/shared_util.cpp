/*
 * Reads and writes settings in an INI file through one QSettings object. Changes made by put() and
 * remove() pass through commit(), which flushes them at once and reports failure. Two getters can
 * write as well: getDouble() mends a bad volume and getDeviceId() creates a missing id.
 */
#include "session/shared_util.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcSettings, "varuno.settings")

SharedUtil::SharedUtil(const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(dir);
        file = dir + QStringLiteral("/settings.ini");
    } else {
        // The folder has to exist before the store can write its file.
        QDir().mkpath(QFileInfo(file).absolutePath());
    }
    m_store = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

SharedUtil::~SharedUtil() = default;

QString SharedUtil::filePath() const
{
    return m_store->fileName();
}

void SharedUtil::sync()
{
    m_store->sync();
}

bool SharedUtil::put(SharedKey key, const QVariant &value)
{
    m_store->setValue(storedName(key), value);
    return commit();
}

bool SharedUtil::commit()
{
    // A change is held in memory at first, so the status tells whether the file took it only after
    // this sync.
    m_store->sync();
    if (m_store->status() == QSettings::NoError)
        return true;
    qCWarning(lcSettings).noquote() << "the settings could not be written to" << m_store->fileName();
    if (m_writeFailed)
        m_writeFailed();
    return false;
}

QString SharedUtil::getString(SharedKey key, const QString &fallback) const
{
    return getStringNullable(key).value_or(fallback);
}

std::optional<QString> SharedUtil::getStringNullable(SharedKey key) const
{
    // An absent key gives an invalid value and so no result, while a stored empty text comes back
    // as an empty string.
    const QVariant v = m_store->value(storedName(key));
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

double SharedUtil::getDouble()
{
    const QVariant v = m_store->value(storedName(SharedKey::volume));
    if (!v.isValid())
        return 1.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The file can be edited by hand: a volume outside 0..1 would play clipped or at full
    // strength while the bar shows something else. It is mended and the mended value kept.
    double mended = d;
    if (!ok || !std::isfinite(d))
        mended = 1.0;
    else
        mended = std::clamp(d, 0.0, 1.0);
    // A stored 1.7 becomes 1.0 and is written back, "abc" becomes 1.0 as well, and 0.4 is returned
    // without a write.
    if (!ok || mended != d) {
        qCWarning(lcSettings) << "stored volume" << v.toString() << "is not a volume; using" << mended;
        put(SharedKey::volume, mended);
    }
    return mended;
}

bool SharedUtil::remove(SharedKey key)
{
    m_store->remove(storedName(key));
    return commit();
}

QString SharedUtil::getDeviceId()
{
    // Filled only after a failed write, so the id made then is used for the rest of the run.
    if (m_deviceId)
        return *m_deviceId;
    const QString stored = getString(SharedKey::deviceId, QString());
    if (!stored.isEmpty())
        return stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    // Not stored: kept for this run at least, so the server sees one device.
    if (!put(SharedKey::deviceId, id))
        m_deviceId = id;
    return id;
}
