/*
 * Connects a MediaSessionHandler to the session bus in both directions. Calls and property writes
 * from the desktop arrive at the two adaptors, which check them and pass them to the handler; the
 * handler's change signals come back through start()'s connections and go out as PropertiesChanged
 * or Seeked. The adaptors hold no playing state of their own and read the handler each time. Times
 * are milliseconds on the handler's side and microseconds on the bus, and the conversion happens
 * here.
 */
#include "platform/mpris_media_session.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

#include "platform/bounded_text.h"
#include "platform/media_session_handler.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMpris, "varuno.mpris")

namespace {
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
}

MprisMediaSession::MprisMediaSession(QObject *parent) : QObject(parent)
{
}

MprisMediaSession::~MprisMediaSession()
{
    // The name is empty unless start() got all the way through, so a failed start gives nothing
    // back.
    if (!m_serviceName.isEmpty())
        QDBusConnection::sessionBus().unregisterService(m_serviceName);
}

QString MprisMediaSession::bounded(const QString &text)
{
    return boundedText(text, maxTextLength);
}

// Turns a song id into a valid object path. The same id gives the same path, which SetPosition()
// relies on when it compares paths. For example, "a-b" becomes "a_2db" after the prefix, as the
// hyphen is 2d in hexadecimal.
QDBusObjectPath MprisMediaSession::trackPath(const QString &songId)
{
    // Object paths allow [A-Za-z0-9_] only: other characters are written as _XX.
    QString safe;
    for (const QChar c : songId) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            safe += c;
        else
            safe += QStringLiteral("_%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    // metadata() passes an empty id when there is no current song and gets this "no track" path.
    if (safe.isEmpty())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    // An absurdly long id becomes its digest: the bus refuses huge messages.
    if (safe.size() > 200)
        safe = QString::fromLatin1(QCryptographicHash::hash(songId.toUtf8(), QCryptographicHash::Sha256).toHex());
    // The length test above is on the escaped text: 70 hyphens grow to 210 characters and are
    // replaced by a digest of 64.
    return QDBusObjectPath(QStringLiteral("/com/varuno/track/t") + safe);
}

// Publishes in a fixed order: adaptors, then the object, then the name. A client that sees the
// name appear can therefore already find the object behind it. Each failure returns an empty text
// before the handler's signals are connected.
QString MprisMediaSession::start(MediaSessionHandler *handler)
{
    m_handler = handler;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcMpris) << "no session bus: media keys and now-playing controls are unavailable";
        return {};
    }
    m_root = new QObject(this);
    // Both adaptors are children of m_root; registerObject() exports an object's adaptors by
    // default, so they need no registration of their own.
    new MprisRootAdaptor(m_root, this);
    auto *player = new MprisPlayerAdaptor(m_root, this);
    if (!bus.registerObject(objectPath, m_root)) {
        qCWarning(lcMpris) << "could not publish the media session object";
        return {};
    }
    QString name = QStringLiteral("org.mpris.MediaPlayer2.varuno");
    if (!bus.registerService(name)) {
        // The plain name is taken when another instance runs; process 4321 then asks for the same
        // name with ".instance4321" added.
        name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bus.registerService(name)) {
            qCWarning(lcMpris) << "could not take a media session name";
            return {};
        }
    }
    m_serviceName = name;

    // The values are read back through the adaptor, so what is announced equals what a client
    // would get by asking. The Can... flags go along because they depend on whether there is an
    // item.
    connect(handler, &MediaSessionHandler::mediaItemChanged, this, [this, player] {
        emitChanged(playerInterface,
                    {{QStringLiteral("Metadata"), player->metadata()},
                     {QStringLiteral("CanPlay"), player->canPlay()},
                     {QStringLiteral("CanPause"), player->canPause()},
                     {QStringLiteral("CanSeek"), player->canSeek()}});
    });
    connect(handler, &MediaSessionHandler::queueChanged, this, [this, player] {
        emitChanged(playerInterface,
                    {{QStringLiteral("CanGoNext"), player->canGoNext()},
                     {QStringLiteral("CanGoPrevious"), player->canGoPrevious()}});
    });
    // Position is left out: clients ask for it when they need it, and jumps are told by Seeked.
    connect(handler, &MediaSessionHandler::playbackStateChanged, this, [this, player] {
        emitChanged(playerInterface, {{QStringLiteral("PlaybackStatus"), player->playbackStatus()}});
    });
    connect(handler, &MediaSessionHandler::optionsChanged, this, [this, player] {
        emitChanged(playerInterface,
                    {{QStringLiteral("Volume"), player->volume()},
                     {QStringLiteral("LoopStatus"), player->loopStatus()},
                     {QStringLiteral("Shuffle"), player->shuffle()}});
    });
    connect(handler, &MediaSessionHandler::seeked, player, [player](qint64 ms) { Q_EMIT player->Seeked(ms * 1000); });
    return name;
}

void MprisMediaSession::emitChanged(const QString &interface, const QVariantMap &changed)
{
    // Qt's adaptors do not announce property changes themselves.
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The new values are in the map, so the list of properties that clients would have to fetch
    // again stays empty.
    signal << interface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

QString MprisRootAdaptor::desktopEntry() const
{
    // The desktop entry is published without its suffix, whose 8 characters are cut:
    // "player.desktop" becomes "player".
    QString name = QGuiApplication::desktopFileName();
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name;
}

void MprisRootAdaptor::Raise()
{
    if (m_session->m_raise)
        m_session->m_raise();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject *parent, MprisMediaSession *session)
    : QDBusAbstractAdaptor(parent), m_session(session)
{
}

// Null before start() and after the handler has been destroyed, so callers here test it each time.
MediaSessionHandler *MprisPlayerAdaptor::handler() const
{
    return m_session->handler();
}

// Without an item this is "Stopped" whatever the playing flag says; with one, not playing counts
// as "Paused".
QString MprisPlayerAdaptor::playbackStatus() const
{
    auto *h = handler();
    if (!h || !h->mediaItem())
        return QStringLiteral("Stopped");
    return h->playbackState().playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    auto *h = handler();
    if (!h || !h->mediaItem())
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(MprisMediaSession::trackPath(QString()))}};
    const NowPlayingItem &item = *h->mediaItem();
    QVariantMap m;
    m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(MprisMediaSession::trackPath(item.id)));
    // Texts from the server are bounded here: a message over the bus's limit gets the program
    // dropped from the bus, and with it the media keys, for the rest of the run.
    m.insert(QStringLiteral("xesam:title"), MprisMediaSession::bounded(item.title));
    // MPRIS defines the artist as a list of texts, so even a single one is wrapped.
    m.insert(QStringLiteral("xesam:artist"), QStringList{MprisMediaSession::bounded(item.artist)});
    // An overlong address is left out, not cut, since a shortened one would no longer lead to the
    // picture.
    if (!item.artwork.isEmpty() && item.artwork.size() <= MprisMediaSession::maxAddressLength)
        m.insert(QStringLiteral("mpris:artUrl"), item.artwork);
    // An unknown length is left out rather than sent as 0; 215000 ms goes out as 215000000.
    if (item.durationMs)
        m.insert(QStringLiteral("mpris:length"), qlonglong(*item.durationMs * 1000));
    return m;
}

qlonglong MprisPlayerAdaptor::position() const
{
    auto *h = handler();
    return h ? qlonglong(h->livePositionMs() * 1000) : 0;
}

bool MprisPlayerAdaptor::canGoNext() const
{
    auto *h = handler();
    // Uses the size alone: queue() would build the items that the handler puts off making.
    return h && h->queueSize() > 0;
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    // The same answer as for next, wherever in the queue the current song stands.
    return canGoNext();
}

bool MprisPlayerAdaptor::canPlay() const
{
    auto *h = handler();
    return h && h->mediaItem().has_value();
}

bool MprisPlayerAdaptor::canPause() const
{
    return canPlay();
}

bool MprisPlayerAdaptor::canSeek() const
{
    return canPlay();
}

void MprisPlayerAdaptor::Next()
{
    if (auto *h = handler())
        h->skipToNext();
}

void MprisPlayerAdaptor::Previous()
{
    if (auto *h = handler())
        h->skipToPrevious();
}

void MprisPlayerAdaptor::Pause()
{
    if (auto *h = handler())
        h->pause();
}

void MprisPlayerAdaptor::Play()
{
    if (auto *h = handler())
        h->play();
}

void MprisPlayerAdaptor::PlayPause()
{
    auto *h = handler();
    if (!h)
        return;
    // Goes by the last published state, so the handler has to publish each change for the toggle
    // to turn the right way.
    if (h->playbackState().playing)
        h->pause();
    else
        h->play();
}

void MprisPlayerAdaptor::Stop()
{
    if (auto *h = handler())
        h->stop();
}

void MprisPlayerAdaptor::Seek(qlonglong offsetUs)
{
    auto *h = handler();
    if (!h)
        return;
    // The offset is relative and may be negative. At 3000 ms an offset of -5000000 gives -2000,
    // which is raised to 0.
    const qint64 target = std::max<qint64>(0, h->livePositionMs() + offsetUs / 1000);
    h->seek(target);
}

// Takes an absolute position, unlike Seek(): 42500000 becomes 42500 ms. Negative positions are
// ignored.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong positionUs)
{
    auto *h = handler();
    if (!h || !h->mediaItem() || positionUs < 0)
        return;
    // A position for another track than the current one is stale and ignored.
    if (trackId != MprisMediaSession::trackPath(h->mediaItem()->id))
        return;
    h->seek(positionUs / 1000);
}

double MprisPlayerAdaptor::volume() const
{
    auto *h = handler();
    return h ? h->options().volume : 1.0;
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // NaN is tested first because std::clamp would let it through; 1.5 becomes 1.0 and -0.2
    // becomes 0. Clients hear of the new volume once the handler publishes its options.
    if (auto *h = handler(); h && !std::isnan(volume))
        h->setVolume(std::clamp(volume, 0.0, 1.0));
}

QString MprisPlayerAdaptor::loopStatus() const
{
    auto *h = handler();
    return h && h->options().repeat == PlaybackOptions::repeatOne ? QStringLiteral("Track")
                                                                  : QStringLiteral("Playlist");
}

// A status other than the three names below changes nothing.
void MprisPlayerAdaptor::setLoopStatus(const QString &status)
{
    auto *h = handler();
    if (!h)
        return;
    // The list always goes round: "None" is taken as the nearest there is.
    if (status == QLatin1String("Track"))
        h->setRepeat(PlaybackOptions::repeatOne);
    else if (status == QLatin1String("Playlist") || status == QLatin1String("None"))
        h->setRepeat(PlaybackOptions::repeatAll);
}

bool MprisPlayerAdaptor::shuffle() const
{
    auto *h = handler();
    return h && h->options().shuffle;
}

void MprisPlayerAdaptor::setShuffle(bool shuffle)
{
    if (auto *h = handler())
        h->setShuffle(shuffle);
}
