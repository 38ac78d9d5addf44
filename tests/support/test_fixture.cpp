#include "support/test_fixture.h"

#include "main/app_config.h"
#include "platform/package_info.h"
#include "platform/plugin_registry.h"
#include "util/shared_util.h"
#include "util/user_util.h"

#include <QDir>
#include <QStandardPaths>

TestFixture::TestFixture() = default;

TestFixture::~TestFixture() = default;

bool TestFixture::setUp(bool withStandin)
{
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // Everything the program keeps goes below the temporary folder.
    for (const auto &[variable, folder] : {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                           std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"}}) {
        const QString dir = path(QString::fromLatin1(folder));
        QDir().mkpath(dir);
        qputenv(variable, dir.toUtf8());
    }
    QStandardPaths::setTestModeEnabled(true);
    qputenv("VARUNO_AUDIO_OUTPUT", "null");

    if (withStandin) {
        if (!m_standin.start()) {
            m_error = QStringLiteral("the stand-in service did not start: ") + StandinProcess::program();
            return false;
        }
        qputenv("VARUNO_API_BASE_URL", m_standin.baseUrl().toUtf8());
        qputenv("VARUNO_LOGIN_SOCKET_URL", m_standin.wsUrl().toUtf8());
        qputenv("VARUNO_CONTENT_BASE_URL", (m_standin.baseUrl() + QStringLiteral("/content")).toUtf8());
        qputenv("VARUNO_PLACEHOLDER_COVER", (m_standin.baseUrl() + QStringLiteral("/content/images/placeholder.png")).toUtf8());
        qputenv("VARUNO_DEFAULT_ARTWORK", (m_standin.baseUrl() + QStringLiteral("/content/images/artwork.png")).toUtf8());
    }
    AppConfig::instance()->reload();
    SharedUtil::open(path(QStringLiteral("settings.ini")));
    if (!PluginRegistry::plugin(QString::fromLatin1(PluginName::packageInfo)))
        PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::packageInfo), new PackageInfo(qApp));
    m_credentials = new MemoryCredentialStore;
    UserUtil::instance()->setCredentialStore(m_credentials);
    return true;
}

std::unique_ptr<Services> TestFixture::services(std::function<AudioPlayer *()> makePlayer) const
{
    ServicesConfig config;
    config.databasePath = databasePath();
    config.makePlayer = std::move(makePlayer);
    auto services = std::make_unique<Services>(config);
    services->openDatabase();
    return services;
}

void TestFixture::signIn(const QString &userId)
{
    UserUtil::instance()->login(userId, QString(), m_standin.login(userId));
}
