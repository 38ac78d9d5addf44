/*
 * Puts the service together and starts it. start() works in a fixed order: directories, catalogue,
 * database, command-line settings, media files, the service objects, and last the two listeners,
 * whose ports it then announces. A failing step returns false with the reason in error, and
 * nothing is announced. The objects share the catalogue, store, fault table and log owned here,
 * and reach user and song records through callbacks into this class.
 */
#include "standin/standin_server.h"

#include "standin/catalogue_builder.h"
#include "standin/control_api.h"
#include "standin/http_front.h"
#include "standin/media_builder.h"
#include "standin/record_json.h"
#include "standin/service_api.h"
#include "standin/sign_in_server.h"
#include "standin/web_pages.h"

#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

StandinServer::StandinServer(const CommandLine &line, QObject *parent) : QObject(parent), m_line(line)
{
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
StandinServer::~StandinServer() = default;

QString StandinServer::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/varuno-standin");
}

std::optional<Catalogue> StandinServer::buildCatalogue(QString &error)
{
    // Success is judged by the error text alone, so the caller should pass in an empty one.
    const CatalogueSource source = CatalogueSource::load(QStringLiteral(":/standin/data/catalogue_latin.txt"), error);
    if (!error.isEmpty())
        return std::nullopt;
    // The catalogue needs just the path and length of the clips, so it can be built before the
    // audio files exist.
    QList<CatalogueBuilder::Clip> clips;
    for (const MediaBuilder::AudioSpec &spec : MediaBuilder::audioPool())
        clips.append({spec.path, spec.seconds});
    return CatalogueBuilder(source, clips).build();
}

QJsonObject StandinServer::userJson(const QString &userId) const
{
    // An unknown user gives an empty object.
    const auto user = m_store.user(userId);
    if (!user)
        return {};
    return RecordJson(m_catalogue, m_store, m_http->baseUrl(), userId).user(*user);
}

QJsonObject StandinServer::songJson(const QString &songId) const
{
    const SongEntry *song = m_catalogue.song(songId);
    if (!song)
        return {};
    // With no user given, the song is described as for a signed-out caller, so listingpay is 1
    // whenever its vip is 1.
    return RecordJson(m_catalogue, m_store, m_http->baseUrl(), {}).songDetail(*song);
}

QJsonObject StandinServer::describe() const
{
    // Needs m_http and m_signIn, so it must not run before start() has created them; the ports are
    // final once both listen.
    const QString base = m_http->baseUrl();
    return QJsonObject{
        {"http", m_http->port()},
        {"ws", m_signIn->port()},
        {"baseUrl", base},
        {"contentUrl", base + QStringLiteral("/content")},
        {"webUrl", base + QStringLiteral("/web/")},
        {"controlUrl", base + QStringLiteral("/_control/")},
        {"wsUrl", QStringLiteral("ws://127.0.0.1:%1").arg(m_signIn->port())},
        {"data", m_dataDir},
        {"media", m_mediaDir},
    };
}

bool StandinServer::start(QString &error)
{
    m_dataDir = QDir::cleanPath(m_line.dataDir.isEmpty() ? defaultDataDir() : m_line.dataDir);
    // Without a media directory of its own, a data directory of /tmp/a puts the media in
    // /tmp/a/content.
    m_mediaDir = QDir::cleanPath(m_line.mediaDir.isEmpty() ? m_dataDir + QStringLiteral("/content") : m_line.mediaDir);
    if (!QDir().mkpath(m_dataDir) || !QDir().mkpath(m_mediaDir)) {
        error = QStringLiteral("cannot create %1").arg(m_dataDir);
        return false;
    }

    auto catalogue = buildCatalogue(error);
    if (!catalogue)
        return false;
    m_catalogue = std::move(*catalogue);
    // Indexed after the move, on the object that the store and the services will refer to.
    m_catalogue.index();

    const QString database = m_dataDir + QStringLiteral("/state.sqlite");
    if (m_line.reset) {
        // The database runs in WAL mode, which keeps two companion files. They have to go with it,
        // and before open(), or a leftover log would sit beside a new database.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(database + QLatin1String(suffix));
    }
    if (!m_store.open(database, m_catalogue, error))
        return false;
    // Saved in the database, so this must follow open(). An answer from an earlier run stays in
    // force when the option is absent.
    if (!m_line.versionAnswer.isEmpty()) {
        const auto answer = ControlApi::versionAnswer(QJsonDocument::fromJson(m_line.versionAnswer.toUtf8()).object(),
                                                      error);
        if (!answer) {
            error = QStringLiteral("--version-answer: %1").arg(error);
            return false;
        }
        m_store.setVersionAnswer(*answer);
    }
    for (const QString &spec : std::as_const(m_line.faults)) {
        const auto fault = Fault::fromText(spec, error);
        if (!fault)
            return false;
        m_faults.set(*fault);
    }

    // Pictures and audio are finished before anything listens, so no client can ask for a file
    // still being made.
    m_media = std::make_unique<MediaBuilder>(m_mediaDir);
    if (!m_media->buildPictures(m_catalogue, error) || !m_media->buildAudio(error))
        return false;

    // userJson() uses m_http, which is created further down. The callback may be stored now but
    // must not be called until then.
    auto users = [this](const QString &id) { return userJson(id); };
    m_api = std::make_unique<ServiceApi>(m_catalogue, m_store);
    SignInServer::Options signIn;
    signIn.autoSignIn = m_line.autoSignIn;
    signIn.autoUserId = m_line.signInUser;
    signIn.codeLifetimeSec = m_line.codeLifetimeSec;
    // The order of creation follows the references: the control API takes the sign-in server, and
    // the HTTP front takes the API, control, web and media objects. The members are declared in a
    // matching order, so the front is destroyed first.
    m_signIn = std::make_unique<SignInServer>(m_store, users, signIn);
    m_control = std::make_unique<ControlApi>(
        ControlApi::Parts{m_catalogue, m_store, m_faults, m_log, *m_signIn, users, [this] { return describe(); }});
    m_web = std::make_unique<WebPages>(m_catalogue, m_store, QStringLiteral(VARUNO_STANDIN_FONTS),
                                       [this](const QString &id) { return songJson(id); });
    m_http = std::make_unique<HttpFront>(
        HttpFront::Parts{*m_api, *m_control, *m_web, m_faults, m_log, *m_media, m_mediaDir});
    if (!m_http->listenLocal(quint16(m_line.port), error)) {
        error = QStringLiteral("HTTP port %1: %2").arg(m_line.port).arg(error);
        return false;
    }
    if (!m_signIn->listen(quint16(m_line.wsPort), error)) {
        error = QStringLiteral("WebSocket port %1: %2").arg(m_line.wsPort).arg(error);
        return false;
    }

    // Built after both listeners are up, so that a requested port 0 is shown as the real number.
    const QByteArray ready = QJsonDocument(describe()).toJson(QJsonDocument::Compact);
    // Where the command-line phone finds a service started with --port 0.
    QSaveFile ports(m_dataDir + QStringLiteral("/standin.json"));
    // QSaveFile swaps the finished file in at commit(), so a reader does not meet half of it.
    // Failing to open it does not stop the start, as the line on stdout still carries the ports.
    if (ports.open(QIODevice::WriteOnly)) {
        ports.write(ready);
        ports.commit();
    }
    std::fwrite(ready.constData(), 1, size_t(ready.size()), stdout);
    std::fputc('\n', stdout);
    // A piped stdout is buffered, and a parent process waiting for this line would not see it
    // without the flush.
    std::fflush(stdout);
    return true;
}
