/*
 * Builds a private environment for a test program and creates the program's services inside it.
 * setUp() has to succeed first: it redirects the environment variables, then registers the
 * plug-ins that the services will look up. config() collects the paths and the registry, and
 * services() turns a configuration into a root whose database is already open. The two free
 * functions at the end share one fixture and one root across the whole process.
 */
#include "support/test_fixture.h"

#include "platform/package_info.h"
#include "session/user_util.h"

#include <QCoreApplication>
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
    // Qt's test mode gives QStandardPaths writable locations of its own, apart from those a normal
    // run uses.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("VARUNO_AUDIO_OUTPUT", "null");

    if (withStandin) {
        if (!m_standin.start()) {
            m_error = QStringLiteral("the stand-in service did not start: ") + StandinProcess::program();
            return false;
        }
        // The addresses are known only once start() has returned, because the service picks its
        // ports itself.
        qputenv("VARUNO_API_BASE_URL", m_standin.baseUrl().toUtf8());
        qputenv("VARUNO_LOGIN_SOCKET_URL", m_standin.wsUrl().toUtf8());
        qputenv("VARUNO_CONTENT_BASE_URL", (m_standin.baseUrl() + QStringLiteral("/content")).toUtf8());
        qputenv("VARUNO_PLACEHOLDER_COVER",
                (m_standin.baseUrl() + QStringLiteral("/content/images/placeholder.png")).toUtf8());
        qputenv("VARUNO_DEFAULT_ARTWORK",
                (m_standin.baseUrl() + QStringLiteral("/content/images/artwork.png")).toUtf8());
    }
    m_plugins.registerPlugin(QString::fromLatin1(PluginName::packageInfo), new PackageInfo(qApp));
    m_credentials = new MemoryCredentialStore(qApp);
    m_plugins.registerPlugin(QString::fromLatin1(PluginName::credentialStore), m_credentials);
    return true;
}

ServicesConfig TestFixture::config() const
{
    ServicesConfig config;
    config.databasePath = databasePath();
    config.settingsPath = settingsPath();
    // This is a pointer to the fixture's own registry, so the fixture must outlive the services
    // built from the configuration.
    config.plugins = &m_plugins;
    return config;
}

std::unique_ptr<Services> TestFixture::services(std::function<AudioPlayer *()> makePlayer) const
{
    ServicesConfig c = config();
    c.makePlayer = std::move(makePlayer);
    return services(std::move(c));
}

std::unique_ptr<Services> TestFixture::services(ServicesConfig config) const
{
    auto services = std::make_unique<Services>(std::move(config));
    services->openDatabase();
    return services;
}

void TestFixture::signIn(Services &services, const QString &userId)
{
    services.user()->login(userId, QString(), m_standin.login(userId));
}

TestFixture &programFixture(bool withStandin)
{
    static TestFixture *fixture = [withStandin] {
        // A failed setup ends the process here, so callers never receive a half-built fixture.
        auto *made = new TestFixture;
        if (!made->setUp(withStandin))
            qFatal("%s", qPrintable(made->error()));
        return made;
    }();
    return *fixture;
}

Services &programServices(bool withStandin, const std::function<void(ServicesConfig &)> &adjust)
{
    static Services *services = nullptr;
    if (!services) {
        ServicesConfig config = programFixture(withStandin).config();
        if (adjust)
            adjust(config);
        services = programFixture(withStandin).services(std::move(config)).release();
        // Qt runs this routine while the application object is being destroyed. The lambda needs
        // no capture because the pointer is static.
        qAddPostRoutine([] {
            delete services;
            services = nullptr;
        });
    }
    return *services;
}
