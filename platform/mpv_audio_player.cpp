#include "platform/mpv_audio_player.h"

#include "platform/mpv_library.h"
#include "platform/signal_wait.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <clocale>

QString toString(PlayerStatus status)
{
    switch (status) {
    case PlayerStatus::stopped:
        return QStringLiteral("PlayerStatus.stopped");
    case PlayerStatus::playing:
        return QStringLiteral("PlayerStatus.playing");
    case PlayerStatus::paused:
        return QStringLiteral("PlayerStatus.paused");
    case PlayerStatus::completed:
        return QStringLiteral("PlayerStatus.completed");
    }
    return {};
}

namespace {
// ctx is the player given in ensureHandle(). mpv does not allow its functions to be called from
// this callback, so it only queues a call.
void wakeup(void *ctx)
{
    // Called on mpv's thread: hop to the player's own.
    QMetaObject::invokeMethod(static_cast<MpvAudioPlayer *>(ctx), "drainEvents", Qt::QueuedConnection);
}
}

MpvAudioPlayer::MpvAudioPlayer(const QString &audioOutput, QObject *parent)
    : AudioPlayer(parent), m_audioOutput(audioOutput.toUtf8())
{
}

MpvAudioPlayer::~MpvAudioPlayer()
{
    release();
}

// Touches no member, as prepare() runs it on another thread. Returns an initialised handle that
// the caller must destroy, or null.
mpv_handle *MpvAudioPlayer::createHandle(const QByteArray &audioOutput)
{
    const MpvApi *api = MpvLibrary::api();
    if (!api)
        return nullptr;
    // libmpv parses numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *mpv = api->create();
    if (!mpv) {
        qCCritical(lcPlayer) << "the audio player could not be created";
        return nullptr;
    }
    // These have to be set before initialize(). "idle" keeps mpv alive with nothing to play;
    // "keep-open" keeps a finished source loaded, which lets resume() seek back to its start.
    for (const auto &[name, value] : {std::pair{"vid", "no"},
                                      {"video", "no"},
                                      {"ytdl", "no"},
                                      {"load-scripts", "no"},
                                      // The built-in scripts and profiles are not covered by load-scripts;
                                      // each starts a scripting thread of its own.
                                      {"load-stats-overlay", "no"},
                                      {"load-osd-console", "no"},
                                      {"load-auto-profiles", "no"},
                                      {"osc", "no"},
                                      {"config", "no"},
                                      {"terminal", "no"},
                                      {"idle", "yes"},
                                      {"keep-open", "yes"},
                                      {"network-timeout", "10"}})
        api->setOptionString(mpv, name, value);
    // An empty name or "auto" leaves the choice of output to mpv.
    if (!audioOutput.isEmpty() && audioOutput != "auto")
        api->setOptionString(mpv, "ao", audioOutput.constData());
    if (api->initialize(mpv) < 0) {
        qCCritical(lcPlayer) << "the audio player could not start";
        // A handle that failed to initialise still has to be destroyed.
        api->terminateDestroy(mpv);
        return nullptr;
    }
    return mpv;
}

// Does nothing if a handle exists or is already being made. ensureHandle() or release() collects
// the result.
void MpvAudioPlayer::prepare()
{
    if (m_mpv || m_warming.valid())
        return;
    // std::launch::async forces a thread; a deferred call would run only at get() and hold up the
    // first play(). The output name is copied for the thread.
    m_warming = std::async(std::launch::async, &MpvAudioPlayer::createHandle, m_audioOutput);
}

// Makes the player usable or returns false. If prepare() is still at work, get() waits for it.
// get() also empties the future, so after a failure the next call tries afresh.
bool MpvAudioPlayer::ensureHandle()
{
    if (m_mpv)
        return true;
    m_mpv = m_warming.valid() ? m_warming.get() : createHandle(m_audioOutput);
    m_api = MpvLibrary::api();
    if (!m_mpv || !m_api) {
        m_mpv = nullptr;
        return false;
    }
    // The formats asked for here are the ones handleProperty() checks and casts by; change both
    // together.
    m_api->observeProperty(m_mpv, 0, "duration", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(m_mpv, 0, "time-pos", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(m_mpv, 0, "pause", MPV_FORMAT_FLAG);
    m_api->observeProperty(m_mpv, 0, "eof-reached", MPV_FORMAT_FLAG);
    m_api->setWakeupCallback(m_mpv, wakeup, this);
    // Applies a volume that was set before there was a handle; a negative value is passed over.
    if (m_volume >= 0)
        setVolume(m_volume);
    return true;
}

void MpvAudioPlayer::release()
{
    // A handle still being made is waited for and taken over, or nobody would destroy it.
    if (!m_mpv && m_warming.valid())
        m_mpv = m_warming.get();
    if (!m_mpv)
        return;
    const MpvApi *api = MpvLibrary::api();
    // The callback goes first, so that mpv does not call into this player while it is being shut
    // down.
    api->setWakeupCallback(m_mpv, nullptr, nullptr);
    api->terminateDestroy(m_mpv);
    // A drainEvents() call still in the queue finds null here and does nothing.
    m_mpv = nullptr;
    setStatus(PlayerStatus::stopped);
}

void MpvAudioPlayer::command(const QList<QByteArray> &args)
{
    if (!m_mpv)
        return;
    std::vector<const char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(a.constData());
    // mpv finds the end of the arguments by this null. The other pointers borrow from args, which
    // outlives the call.
    argv.push_back(nullptr);
    m_api->commandAsync(m_mpv, 0, argv.data());
}

void MpvAudioPlayer::askPaused(bool paused)
{
    int flag = paused ? 1 : 0;
    m_api->setProperty(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
    m_wantPaused = paused;
}

void MpvAudioPlayer::setStatus(PlayerStatus status)
{
    if (m_status == status)
        return;
    // Stored before the signal, so a slot that leads back here compares with the new status.
    m_status = status;
    Q_EMIT statusChanged(status);
}

void MpvAudioPlayer::play(const QString &source)
{
    if (!ensureHandle()) {
        Q_EMIT failed(QStringLiteral("no audio player"));
        return;
    }
    m_loaded = false;
    m_atEnd = false;
    m_lastPosition = -1;
    askPaused(false);
    // The player's own network code knows nothing of the desktop's proxy settings.
    const QByteArray proxy = proxyFor(QUrl(source)).toUtf8();
    m_api->setPropertyString(m_mpv, "http-proxy", proxy.constData());
    command({"loadfile", source.toUtf8(), "replace"});
}

// Picks the first usable entry from the system's list: SOCKS then HTTP gives the HTTP proxy, SOCKS
// then "no proxy" gives an empty text. Sources other than http and https, such as local files, get
// an empty text too. The result may contain a user name and password, so keep it out of the log.
QString MpvAudioPlayer::proxyFor(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    for (const QNetworkProxy &proxy : proxies) {
        if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy)
            return {};
        if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy) {
            QUrl address;
            address.setScheme(QStringLiteral("http"));
            address.setHost(proxy.hostName());
            address.setPort(proxy.port());
            address.setUserName(proxy.user());
            address.setPassword(proxy.password());
            return address.toString(QUrl::FullyEncoded);
        }
        // The player speaks only to HTTP proxies; it tries the next one offered.
        qCInfo(lcPlayer) << "the player cannot use the proxy" << proxy.hostName() << "of type" << proxy.type();
    }
    return {};
}

void MpvAudioPlayer::pause()
{
    if (!m_mpv)
        return;
    askPaused(true);
    // Told at once, as resume is: the player reports a property only when it differs from
    // what it last reported, so a pause that follows a resume it has not yet reported brings
    // no report at all.
    if (m_loaded && !m_atEnd)
        setStatus(PlayerStatus::paused);
}

void MpvAudioPlayer::resume()
{
    if (!m_mpv || !m_loaded)
        return;
    if (m_atEnd) {
        // Played through: start the same source again.
        m_atEnd = false;
        command({"seek", "0", "absolute"});
    }
    askPaused(false);
    setStatus(PlayerStatus::playing);
}

QCoro::Task<> MpvAudioPlayer::seek(qint64 positionMs)
{
    if (!m_mpv || !m_loaded)
        co_return;
    QPointer<MpvAudioPlayer> self(this);
    ++m_pendingSeeks;
    // A seek that never reports back must not hold its caller for ever.
    SignalWait done(this, &MpvAudioPlayer::seekFinished, std::chrono::milliseconds(3000));
    command({"seek", QByteArray::number(double(positionMs) / 1000.0, 'f', 3), "absolute+exact"});
    co_await done;
    Q_UNUSED(self);
}

void MpvAudioPlayer::setVolume(double volume)
{
    // Kept for the player that is made at the first song.
    m_volume = volume;
    if (!m_mpv)
        return;
    // mpv counts volume in percent, so 0.5 becomes 50.
    double v = volume * 100.0;
    m_api->setProperty(m_mpv, "volume", MPV_FORMAT_DOUBLE, &v);
}

void MpvAudioPlayer::handleProperty(const char *name, int format, void *data)
{
    const QByteArray prop(name);
    if (prop == "duration" && format == MPV_FORMAT_DOUBLE) {
        Q_EMIT durationChanged(qint64(*static_cast<double *>(data) * 1000.0 + 0.5));
    } else if (prop == "time-pos" && format == MPV_FORMAT_DOUBLE) {
        const qint64 ms = qint64(*static_cast<double *>(data) * 1000.0 + 0.5);
        // Reports come every audio frame; a fifth of a second is enough for every view.
        if (m_lastPosition < 0 || qAbs(ms - m_lastPosition) >= 200 || m_pendingSeeks > 0) {
            m_lastPosition = ms;
            Q_EMIT positionChanged(ms);
        }
    } else if (prop == "pause" && format == MPV_FORMAT_FLAG) {
        const bool paused = *static_cast<int *>(data) != 0;
        // A report against the last request is of an earlier one (the report of the last
        // follows) or of the pause at the end, which the end's own report settles.
        if (m_loaded && !m_atEnd && paused == m_wantPaused)
            setStatus(paused ? PlayerStatus::paused : PlayerStatus::playing);
    } else if (prop == "eof-reached" && format == MPV_FORMAT_FLAG) {
        const bool atEnd = *static_cast<int *>(data) != 0;
        if (atEnd && m_loaded && !m_atEnd) {
            m_atEnd = true;
            setStatus(PlayerStatus::completed);
            Q_EMIT completed();
        }
    }
}

void MpvAudioPlayer::drainEvents()
{
    while (m_mpv) {
        mpv_event *event = m_api->waitEvent(m_mpv, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            auto *p = static_cast<mpv_event_property *>(event->data);
            if (p->format != MPV_FORMAT_NONE)
                handleProperty(p->name, p->format, p->data);
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            m_loaded = true;
            m_atEnd = false;
            // What was last asked for: the report of it may still be on its way.
            setStatus(m_wantPaused ? PlayerStatus::paused : PlayerStatus::playing);
            break;
        case MPV_EVENT_END_FILE: {
            auto *end = static_cast<mpv_event_end_file *>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                const QString reason = QString::fromUtf8(m_api->errorString(end->error));
                qCWarning(lcPlayer) << "the source could not be played:" << reason;
                m_loaded = false;
                setStatus(PlayerStatus::stopped);
                Q_EMIT failed(reason);
            }
            break;
        }
        case MPV_EVENT_PLAYBACK_RESTART:
            if (m_pendingSeeks > 0) {
                m_pendingSeeks = 0;
                Q_EMIT seekFinished();
            }
            break;
        case MPV_EVENT_SHUTDOWN:
            return;
        default:
            break;
        }
    }
}
