#include "main/services.h"

#include "api/base_api_provider.h"
#include "db/object_db.h"
#include "main/app_config.h"
#include "platform/mpv_audio_player.h"
#include "service/download_service.h"
#include "service/lrc_service.h"
#include "service/play_service.h"
#include "service/seek_bar_controller.h"
#include "service/varuno_audio_handler.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcServices, "varuno.services")

namespace {
constexpr const char *engineProperty = "varunoServices";
}

Services::Services(ServicesConfig config, QObject *parent) : QObject(parent), m_config(std::move(config))
{
    m_db = keep(new ObjectDb());
}

Services::~Services()
{
    // Calls still on their way end now, while everything that waits for them still exists.
    BaseApiProvider::cancelAll();
    // Reverse order: lyrics and the seek bar let go of the queue, the queue releases the
    // player (libmpv shuts down), then downloads stop and the database closes last.
    while (!m_owned.empty())
        m_owned.pop_back();
}

bool Services::openDatabase()
{
    if (m_db->isOpen())
        return true;
    if (m_db->open(m_config.databasePath))
        return true;
    if (!m_db->damaged()) {
        qCCritical(lcServices).noquote() << "the local database is unavailable:" << m_db->error();
        return false;
    }
    // An unreadable file would leave the whole run unable to keep the queue or downloads:
    // it is kept aside for whoever wants it back, and the run starts with a new one.
    const QString why = m_db->error();
    const QString kept = m_db->moveAside();
    if (kept.isEmpty() || !m_db->open(m_config.databasePath)) {
        qCCritical(lcServices).noquote() << "the local database is unavailable:" << why;
        return false;
    }
    qCCritical(lcServices).noquote() << why << "- it was kept as" << kept << "and a new database started";
    m_databaseStartedAfresh = true;
    return true;
}

VarunoAudioHandler *Services::audioHandler()
{
    if (!m_audioHandler)
        m_audioHandler = keep(new VarunoAudioHandler([this] { return play(); }));
    return m_audioHandler;
}

DownloadService *Services::downloads()
{
    if (!m_downloads)
        m_downloads = keep(new DownloadService(m_db));
    return m_downloads;
}

PlayService *Services::play()
{
    if (!m_play) {
        m_player = m_config.makePlayer ? m_config.makePlayer()
                                       : new MpvAudioPlayer(AppConfig::instance()->audioOutput());
        keep(m_player);
        PlayService::Collaborators with;
        with.player = m_player;
        with.db = m_db;
        with.downloads = downloads();
        with.session = audioHandler();
        m_play = keep(new PlayService(with));
    }
    return m_play;
}

void Services::preparePlayer()
{
    play();
    m_player->prepare();
}

LrcService *Services::lrc()
{
    if (!m_lrc)
        m_lrc = keep(new LrcService(play()));
    return m_lrc;
}

SeekBarController *Services::seekBar()
{
    if (!m_seekBar)
        m_seekBar = keep(new SeekBarController(play()));
    return m_seekBar;
}

void Services::attach(QQmlEngine *engine)
{
    engine->setProperty(engineProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

Services *Services::of(QJSEngine *engine)
{
    auto *services = engine ? qobject_cast<Services *>(engine->property(engineProperty).value<QObject *>()) : nullptr;
    if (!services)
        qCCritical(lcServices) << "a QML engine without the program's services";
    return services;
}
