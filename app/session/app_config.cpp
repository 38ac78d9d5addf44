/*
 * Builds a table of text settings in three layers, each overwriting the one before: built-in
 * defaults, the INI file, then environment variables. The list in settings() drives all three
 * passes, so a new entry there is picked up by each, and value() only looks up the finished table.
 */
#include "session/app_config.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcConfig, "varuno.config")

const QList<AppConfig::Setting> &AppConfig::settings()
{
    // The key of an entry must match the text its getter passes to value(), or that getter returns
    // an empty string.
    static const QList<Setting> list = {
        {"apiBaseUrl", "VARUNO_API_BASE_URL", "http://127.0.0.1:8765"},
        {"loginSocketUrl", "VARUNO_LOGIN_SOCKET_URL", "ws://127.0.0.1:2345"},
        {"contentBaseUrl", "VARUNO_CONTENT_BASE_URL", "http://127.0.0.1:8765/content"},
        {"helpPageUrl", "VARUNO_HELP_PAGE_URL", "http://127.0.0.1:8765/help"},
        {"agreementPageUrl", "VARUNO_AGREEMENT_PAGE_URL", "http://127.0.0.1:8765/web/agreement.html"},
        {"memberAgreementPageUrl", "VARUNO_MEMBER_AGREEMENT_PAGE_URL",
         "http://127.0.0.1:8765/web/agreement.html#member"},
        {"serviceHomePageUrl", "VARUNO_SERVICE_HOME_PAGE_URL", "http://127.0.0.1:8765/web/"},
        {"privacyPageUrl", "VARUNO_PRIVACY_PAGE_URL", "http://127.0.0.1:8765/web/privacy.html"},
        {"homePageUrl", "VARUNO_HOME_PAGE_URL", "http://127.0.0.1:8765/web/index.html"},
        {"officialPageUrl", "VARUNO_OFFICIAL_PAGE_URL", "http://127.0.0.1:8765/web/download.html"},
        {"placeholderCover", "VARUNO_PLACEHOLDER_COVER", "http://127.0.0.1:8765/content/images/placeholder.png"},
        {"defaultArtwork", "VARUNO_DEFAULT_ARTWORK", "http://127.0.0.1:8765/staticweb/img/mindex-bg.jpg"},
        {"audioOutput", "VARUNO_AUDIO_OUTPUT", "auto"},
    };
    return list;
}

AppConfig::AppConfig(QObject *parent) : QObject(parent)
{
    reload();
}

QString AppConfig::configFilePath()
{
    // An empty VARUNO_CONFIG counts as not given, so the standard folder is used.
    const QString env = qEnvironmentVariable("VARUNO_CONFIG");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/config.ini");
}

void AppConfig::reload()
{
    // Starting from an empty table returns a key to its default when it has since been taken out
    // of the file.
    m_values.clear();
    for (const Setting &s : settings())
        m_values.insert(QString::fromLatin1(s.key), QString::fromLatin1(s.fallback));

    const QString file = configFilePath();
    if (QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            qCWarning(lcConfig) << "config file could not be read, using defaults:" << file;
        for (const Setting &s : settings()) {
            const QString key = QString::fromLatin1(s.key);
            if (ini.contains(key))
                m_values.insert(key, ini.value(key).toString());
        }
    } else if (qEnvironmentVariableIsSet("VARUNO_CONFIG")) {
        // A missing file is the normal case unless VARUNO_CONFIG asked for one, so only then is it
        // worth a warning.
        qCWarning(lcConfig) << "config file not found, using defaults:" << file;
    }

    for (const Setting &s : settings()) {
        // Set but empty still counts here: an empty VARUNO_AUDIO_OUTPUT replaces "auto", or the
        // value from the file, with an empty string.
        if (qEnvironmentVariableIsSet(s.env))
            m_values.insert(QString::fromLatin1(s.key), qEnvironmentVariable(s.env));
    }
}

QString AppConfig::value(const QString &key) const
{
    return m_values.value(key);
}
