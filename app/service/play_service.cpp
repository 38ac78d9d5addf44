/*
 * Runs the listening queue: which song is current, what follows it, and what the player, settings,
 * database and desktop session are told. Requests to play go through playSongTask, which announces
 * the song at once, then looks for its details and hands a source to the player. The player's
 * signals come back through the setters and onEndOfSong, which moves on to the next song. m_queue
 * is the order shown and stored, m_playOrder the order played. A coroutine can outlast the song or
 * the service it began with, so code after a wait checks a QPointer and, where it matters, the
 * current id.
 */
#include "service/play_service.h"

#include "api/connectivity.h"
#include "util/toast_util.h"

#include <cmath>

#include "api/album_provider.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "service/download_service.h"
#include "util/get_util.h"
#include "menksoft/menksoft_converter.h"
#include "db/object_db.h"
#include "session/shared_util.h"
#include "api/song_provider.h"
#include "util/string_util.h"
#include "platform/url_opener.h"
#include "session/user_util.h"
#include "service/varuno_audio_handler.h"
#include "util/owned_sleep.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPlay, "varuno.play")

namespace {
// The names are converted to Unicode first and only then passed to forDesktop. The duration keeps
// its default here; setDuration sends the item again once the player reports a length.
NowPlayingItem itemFor(const SongBo &song, const QString &artwork)
{
    NowPlayingItem item;
    item.id = song.id;
    item.title = StringUtil::forDesktop(MenksoftConverter::toUnicode(song.name));
    item.artist = StringUtil::forDesktop(MenksoftConverter::toUnicode(song.sn));
    item.artwork = artwork;
    return item;
}

}

// Asks whether to buy a membership and opens the page on a yes. playSongTask does not await it, so
// the song goes on loading behind the dialog.
QCoro::Task<> PlayService::offerMembership()
{
    QPointer<PlayService> self(this);
    DialogOptions o;
    o.onConfirm = m_with.dialogs->closeWithYes();
    o.textConfirm = Strings::get(QStringLiteral("buy_vip"));
    o.onCancel = m_with.dialogs->close();
    // Named arguments: GCC 12 destroys temporaries in a co_await expression twice.
    const QString text = Strings::get(QStringLiteral("vip_user_can_listen_all"));
    // The dialog opens as the call starts; its number is kept so that a sign-in as a member
    // can put it away.
    int shown = 0;
    const auto opened = connect(m_with.dialogs, &GetUtil::dialogOpened, this, [&shown](int id) {
        if (!shown)
            shown = id;
    });
    QCoro::Task<QVariant> asked = m_with.dialogs->defaultMongolDialog(text, o);
    // Cut before the wait: a dialog opened later by other code must not be taken for this one.
    disconnect(opened);
    m_membershipDialog = shown;
    const QVariant result = co_await std::move(asked);
    // Cleared only while it still holds this dialog's number: retryAfterSignIn may have zeroed it,
    // or a later offer may have stored its own.
    if (self && m_membershipDialog == shown)
        m_membershipDialog = 0;
    if (self && result.typeId() == QMetaType::Bool && result.toBool()) {
        const QUrl page(m_with.config->membershipPageUrl() + m_with.user->userId());
        if (m_with.opener)
            m_with.opener->open(page);
    }
}

PlayService::PlayService(const Collaborators &with, QObject *parent)
    : QObject(parent), m_with(with), m_player(with.player), m_db(with.db), m_downloads(with.downloads),
      m_session(with.session), m_queueModel(new RecordListModel<SongBo>([](const SongBo &s) { return s.id; }, this))
{
    // The saved mode and volume are read before onInit runs at the end, since that hands the
    // volume to the player and may start the stored queue. A missing or unknown mode name falls
    // back to loop.
    m_playMode = playModeFromStoredName(m_with.settings->getString(SharedKey::playMode, QStringLiteral("loop")))
                     .value_or(PlayMode::loop);
    m_volume = m_with.settings->getDouble();
    m_currentSong = placeholderSong(m_with.config->placeholderCover());
    publishOptions();
    if (m_downloads)
        connect(m_downloads, &DownloadService::downloadsChanged, this, &PlayService::updateCurrentDownloaded);
    if (m_with.user)
        connect(m_with.user, &UserUtil::userIdChanged, this, [this] {
            // An address fetched ahead was the old user's to hear.
            m_ahead.reset();
            // With the id cleared too, setPosition can ask ahead again during the same song, this
            // time for the new user.
            m_aheadAskedAt.clear();
            retryAfterSignIn();
        });
    onInit();
}

PlayService::~PlayService()
{
    onClose();
}

// The empty id is what marks "nothing chosen": playOrPause, seek, toggleLike and retryAfterSignIn
// all return on it.
SongDetailBo PlayService::placeholderSong(const QString &cover)
{
    SongDetailBo s;
    s.id = QString();
    s.path = QString();
    s.name = Strings::get(QStringLiteral("empty_content"));
    s.sn = Strings::get(QStringLiteral("select_content_to_listen"));
    s.photos = cover;
    return s;
}

void PlayService::onInit()
{
    if (m_started)
        return;
    // Set before the queue is restored below, because setQueue builds m_playOrder, saves and
    // publishes only while started.
    m_started = true;
    // Mode, volume and current song were read in the constructor; now the player.
    m_player->setVolume(m_volume);
    connect(m_player, &AudioPlayer::durationChanged, this, &PlayService::setDuration);
    connect(m_player, &AudioPlayer::positionChanged, this, &PlayService::setPosition);
    connect(m_player, &AudioPlayer::statusChanged, this, &PlayService::setPlayerStatus);
    connect(m_player, &AudioPlayer::completed, this, &PlayService::onEndOfSong);
    connect(m_player, &AudioPlayer::failed, this, [this](const QString &reason) {
        qCWarning(lcPlay) << "playback failed:" << reason;
        publishNotPlaying();
    });

    // The queue of the last run comes back.
    QList<SongBo> list;
    for (const PlayingDo &p : m_db->allPlaying())
        list << p.toSongBo();
    if (!list.isEmpty()) {
        // Without a stored id, or with an empty one, the first song is taken. A stored id that is
        // not in the list starts nothing.
        const std::optional<QString> stored = m_with.settings->getStringNullable(SharedKey::playingSongId);
        const QString id = stored && !stored->isEmpty() ? *stored : list.first().id;
        setList(list, id);
    }
}

// The destructor calls this as well, so the flag makes a second call do nothing. The signals are
// cut before the release, so nothing the player emits while letting go reaches this object.
void PlayService::onClose()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_player) {
        disconnect(m_player, nullptr, this, nullptr);
        m_player->release();
    }
}

void PlayService::setQueue(const QList<SongBo> &queue)
{
    m_queue = queue;
    // A list with nothing in common with the shown one is a new list, not a run of row changes;
    // so is one that differs from it in many rows, each of which would be a step for the view.
    constexpr qsizetype mostSteps = 256;
    QSet<QString> ids;
    ids.reserve(queue.size());
    for (const SongBo &s : queue)
        ids.insert(s.id);
    QSet<QString> shown;
    shown.reserve(m_queueModel->rowCount());
    // Counts the rows that would leave plus those that would arrive. With a b c shown and b c d
    // coming, a leaves and d arrives: 2 steps, below 3 + 3, so the model is synced. With nothing
    // in common the count reaches 6 and the model is reset. Both loops stop once the count passes
    // mostSteps, as the result is then a reset whatever follows.
    qsizetype steps = 0;
    for (int i = 0; i < m_queueModel->rowCount() && steps <= mostSteps; ++i) {
        const QString key = m_queueModel->keyAt(i);
        shown.insert(key);
        steps += !ids.contains(key);
    }
    for (qsizetype i = 0; i < queue.size() && steps <= mostSteps; ++i)
        steps += !shown.contains(queue.at(i).id);
    const bool shared = steps < queue.size() + m_queueModel->rowCount();
    if (shared && steps <= mostSteps)
        m_queueModel->sync(queue);
    else
        m_queueModel->reset(queue);
    if (m_started)
        onQueueChanged();
    Q_EMIT queueChanged();
}

// Random play walks a shuffled copy as a ring instead of drawing a song each time, so playNext and
// playPrevious work alike in every mode. Each change of the queue deals a new order; m_queue keeps
// its own for display and storage.
void PlayService::onQueueChanged()
{
    m_playOrder = m_queue;
    if (m_playMode == PlayMode::random)
        std::shuffle(m_playOrder.begin(), m_playOrder.end(), *QRandomGenerator::global());
    persistQueue();
    publishQueue();
}

void PlayService::persistQueue()
{
    if (!m_db->isOpen())
        return;
    // The queue is captured by value, so building the rows needs neither m_queue nor this object.
    // A queue of 1, 2, 1 gives the rows 1, 2.
    m_db->replacePlayingAside([queue = m_queue] {
        // A queue may hold one id twice, which the store cannot: the first entry is kept.
        QList<PlayingDo> rows;
        rows.reserve(queue.size());
        QSet<QString> seen;
        seen.reserve(queue.size());
        for (const SongBo &s : queue) {
            if (seen.contains(s.id)) {
                qCInfo(lcPlay) << "queue holds song" << s.id << "more than once; storing it once";
                continue;
            }
            seen.insert(s.id);
            rows << s.toPlayingDo();
        }
        return rows;
    });
}

void PlayService::publishQueue()
{
    if (!m_session)
        return;
    // The items are made by index when the session asks, from a captured copy, so the indexes keep
    // matching the published size after m_queue changes.
    m_session->publishQueue(m_queue.size(), [queue = m_queue, artwork = m_with.config->defaultArtwork()](qsizetype i) {
        return itemFor(queue.at(i), artwork);
    });
}

// playSongTask comes here twice for one song, first with what the list knows and then with the
// full details, so listeners must expect currentSongChanged with an unchanged id.
void PlayService::setCurrentSong(const SongDetailBo &song)
{
    m_currentSong = song;
    onCurrentSongChanged();
    Q_EMIT currentSongChanged();
    updateCurrentDownloaded();
}

void PlayService::updateCurrentDownloaded()
{
    const bool downloaded = m_downloads && !m_currentSong.id.isEmpty() && m_downloads->isDownload(m_currentSong.id);
    if (downloaded == m_currentDownloaded)
        return;
    m_currentDownloaded = downloaded;
    Q_EMIT currentDownloadedChanged();
}

void PlayService::onCurrentSongChanged()
{
    m_with.settings->put(SharedKey::playingSongId, m_currentSong.id);
    if (!m_session)
        return;
    // The default artwork holds the place until the song brings its own cover.
    NowPlayingItem item = itemFor(m_currentSong, m_with.config->defaultArtwork());
    if (m_currentSong.photos)
        item.artwork = *m_currentSong.photos;
    m_session->publishMediaItem(item);
    PlaybackState state;
    state.controls = {PlaybackState::previous, PlaybackState::pause, PlaybackState::stop, PlaybackState::play,
                      PlaybackState::next};
    state.systemActions = {PlaybackState::seek, PlaybackState::seekForward, PlaybackState::seekBackward};
    // These are indexes into controls above: 0 is previous, 1 pause, 3 play. Reordering that list
    // changes what the compact view offers.
    state.compactControls = {0, 1, 3};
    state.ready = true;
    state.playing = true;
    state.positionMs = m_position;
    m_session->publishPlaybackState(state);
}

void PlayService::publishNotPlaying()
{
    // The song was announced as playing before its source loaded; a source that never
    // loads must not leave the desktop saying otherwise.
    if (!m_session)
        return;
    // Starts from the last published state, so the controls and actions announced with the song
    // stay as they are.
    PlaybackState state = m_session->playbackState();
    state.playing = false;
    state.positionMs = m_position;
    m_session->publishPlaybackState(state);
}

void PlayService::setPosition(qint64 ms)
{
    if (m_position == ms)
        return;
    m_position = ms;
    Q_EMIT positionChanged();
    // Near the end (or half way through a short song) the next song's address is asked for.
    if (m_playMode != PlayMode::single && m_duration > 0 && m_aheadAskedAt != m_currentSong.id
        && m_duration - ms < std::min(aheadMs, m_duration / 2)) {
        // Marked before asking, so the position updates that follow send no second request for
        // this song, even if this one fails. Half the duration caps the window: for a 20-second
        // song it is at most the last 10 seconds, so at 9000 ms, with 11000 left, nothing is asked
        // yet.
        m_aheadAskedAt = m_currentSong.id;
        fetchAhead(m_currentSong.id);
    }
}

// Gets the next song's details early, so that playSongTask can skip the server at the change of
// song. It only fills m_ahead; nothing is played or shown.
QCoro::Task<> PlayService::fetchAhead(QString currentId)
{
    QPointer<PlayService> self(this);
    const std::optional<SongBo> next = nextPlayableAfter(currentId);
    // A downloaded song plays from its file: nothing to ask for.
    if (!next || (m_downloads && m_downloads->isDownload(next->id)))
        co_return;
    const QString nextId = next->id;
    const std::optional<SongDetailBo> detail = co_await m_with.songApi->detail(nextId);
    // After a change of song this answer no longer belongs to what comes next, so it is dropped.
    if (!self || !detail || m_currentSong.id != currentId)
        co_return;
    m_ahead = detail;
    // The age runs from the arrival of the answer; playSongTask passes it over once aheadKeptMs
    // have gone by.
    m_aheadAge.start();
}

void PlayService::setDuration(qint64 ms)
{
    if (m_duration == ms)
        return;
    m_duration = ms;
    if (m_session) {
        PlaybackState state = m_session->playbackState();
        state.positionMs = m_position;
        m_session->publishPlaybackState(state);
        // The item was published when the song became current, before its length was reported, so
        // it goes out again with the length filled in.
        if (auto item = m_session->mediaItem()) {
            item->durationMs = ms;
            m_session->publishMediaItem(*item);
        }
    }
    Q_EMIT durationChanged();
}

void PlayService::setPlayerStatus(PlayerStatus status)
{
    if (m_playerStatus == status)
        return;
    m_playerStatus = status;
    if (m_session) {
        PlaybackState state = m_session->playbackState();
        state.playing = status == PlayerStatus::playing;
        m_session->publishPlaybackState(state);
    }
    Q_EMIT playerStatusChanged();
}

void PlayService::setLiked(bool liked)
{
    if (m_liked == liked)
        return;
    m_liked = liked;
    Q_EMIT likedChanged();
}

void PlayService::setVolume(double volume)
{
    // Callers on the bus can send anything a double holds.
    if (std::isnan(volume))
        return;
    if (volume < 0.0)
        volume = 0.0;
    else if (volume > 1.0)
        volume = 1.0;
    // The comparison is relative, so it would call 0 and 1e-15 different. Shifted by 1 they count
    // as equal, while 0.5 and 0.6 still differ.
    const bool changed = !qFuzzyCompare(m_volume + 1, volume + 1);
    m_volume = volume;
    m_with.settings->put(SharedKey::volume, volume);
    m_player->setVolume(volume);
    // Published even when nothing changed: a caller that asks for 3.0 at full volume is answered
    // with 1.0.
    publishOptions();
    if (changed)
        Q_EMIT volumeChanged();
}

void PlayService::publishOptions()
{
    if (!m_session)
        return;
    PlaybackOptions options;
    options.volume = m_volume;
    // Random is reported as repeat-all with shuffle on, since playNext wraps round in that mode
    // just as in loop.
    options.repeat = m_playMode == PlayMode::single ? PlaybackOptions::repeatOne : PlaybackOptions::repeatAll;
    options.shuffle = m_playMode == PlayMode::random;
    m_session->publishOptions(options);
}

// True tells the caller to drop the request; the listener has then been told already, if there are
// toasts. While online no song is refused.
bool PlayService::refusedOutOfReach(const QString &songId)
{
    if (playableNow(songId))
        return false;
    qCInfo(lcPlay).noquote() << "out of reach and not downloaded:" << songId;
    if (m_with.toasts)
        m_with.toasts->show(Strings::get(QStringLiteral("not_downloaded")));
    return true;
}

void PlayService::setList(const QList<SongBo> &songs, const QString &songId)
{
    // A click on a song that cannot play now says why and leaves the queue as it was.
    if (refusedOutOfReach(songId))
        return;
    // The queue goes in first, so that m_playOrder already holds the song when it starts. If the
    // song is current already, playSongTask returns at once, and the list is replaced around it
    // without a restart.
    setQueue(songs);
    for (const SongBo &s : songs) {
        if (s.id == songId) {
            playSongTask(s);
            return;
        }
    }
}

void PlayService::play(const SongBo &song)
{
    if (song.id == m_currentSong.id || refusedOutOfReach(song.id))
        return;
    for (const SongBo &s : std::as_const(m_queue)) {
        if (s.id == song.id) {
            playSongTask(s);
            return;
        }
    }
    // The insert must come before the song becomes current, because insert finds the place by the
    // id of the song playing now.
    insert(song);
    playSongTask(song);
}

void PlayService::playSong(const QVariant &song)
{
    // A detail record is recognised by its exact type and passed on as the SongBo it derives from.
    // Any other value has to convert to SongBo, or the call does nothing.
    if (song.canConvert<SongDetailBo>() && song.metaType() == QMetaType::fromType<SongDetailBo>())
        play(song.value<SongDetailBo>());
    else if (song.canConvert<SongBo>())
        play(song.value<SongBo>());
}

void PlayService::insertSong(const QVariant &song)
{
    if (song.canConvert<SongBo>())
        insert(song.value<SongBo>());
}

// Moves a song that is already queued instead of doubling it: the old entry is left out of the
// copy, then the song goes right after the current one. With a b c d queued and b current,
// inserting d leaves a b c, finds b at 1 and gives a b d c. If the current song is not in the
// copy, the new one goes last.
void PlayService::insert(const SongBo &song)
{
    QList<SongBo> copy;
    for (const SongBo &s : std::as_const(m_queue)) {
        if (s.id != song.id)
            copy << s;
    }
    int index = -1;
    for (int i = 0; i < copy.size(); ++i) {
        if (copy[i].id == m_currentSong.id) {
            index = i;
            break;
        }
    }
    if (index >= 0)
        copy.insert(index + 1, song);
    else
        copy.append(song);
    setQueue(copy);
}

QCoro::Task<> PlayService::playWithSongId(QString songId)
{
    // A queued song needs no request here; otherwise the details are fetched and play queues the
    // song.
    for (const SongBo &s : std::as_const(m_queue)) {
        if (s.id == songId) {
            play(s);
            co_return;
        }
    }
    QPointer<PlayService> self(this);
    const std::optional<SongDetailBo> detail = co_await m_with.songApi->detail(songId);
    if (self && detail)
        play(*detail);
}

void PlayService::playNext()
{
    for (int i = 0; i < m_playOrder.size(); ++i) {
        if (m_playOrder[i].id == m_currentSong.id) {
            // The order is a ring: from index 2 of 3, (2 + 1) % 3 is 0, the first song. A current
            // song that is not in the order, such as the placeholder, matches nothing and the call
            // has no effect.
            playSongTask(m_playOrder[(i + 1) % m_playOrder.size()]);
            return;
        }
    }
}

void PlayService::playPrevious()
{
    for (int i = 0; i < m_playOrder.size(); ++i) {
        if (m_playOrder[i].id == m_currentSong.id) {
            // The size is added first because -1 % 3 is -1 in C++: from index 0 of 3, (0 - 1 + 3)
            // % 3 is 2, the last song.
            playSongTask(m_playOrder[(i - 1 + m_playOrder.size()) % m_playOrder.size()]);
            return;
        }
    }
}

void PlayService::playOrPause()
{
    // After the queue was cleared the paused player still holds the old song's source.
    if (m_currentSong.id.isEmpty())
        return;
    if (m_playerStatus == PlayerStatus::playing)
        m_player->pause();
    else if (m_playerStatus == PlayerStatus::paused)
        m_player->resume();
}

QCoro::Task<> PlayService::seek(qint64 positionMs)
{
    if (m_playerStatus != PlayerStatus::playing && m_playerStatus != PlayerStatus::paused)
        co_return;
    // Clearing the queue leaves the player paused with the old source, so the status test alone
    // would let this seek through.
    if (m_currentSong.id.isEmpty())
        co_return;
    // A position past the end is refused, not cut down to it; the end itself is allowed.
    if (positionMs > m_duration)
        co_return;
    co_await m_player->seek(positionMs);
}

void PlayService::deleteSong(const QString &songId)
{
    // The current song stays in the queue: playNext and playPrevious find their place by its id
    // and would do nothing without it.
    if (songId == m_currentSong.id)
        return;
    QList<SongBo> copy;
    for (const SongBo &s : std::as_const(m_queue)) {
        if (s.id != songId)
            copy << s;
    }
    setQueue(copy);
}

void PlayService::clearQueue()
{
    // Paused rather than released: the player stays ready for the next song chosen.
    if (m_playerStatus == PlayerStatus::playing)
        m_player->pause();
    setQueue({});
    setCurrentSong(placeholderSong(m_with.config->placeholderCover()));
    setLiked(false);
    setPosition(0);
    setDuration(initialDurationMs);
    // Comes last because setCurrentSong has just announced the placeholder to the session as
    // playing.
    publishNotPlaying();
}

QCoro::Task<> PlayService::confirmClearQueue()
{
    if (m_queue.isEmpty())
        co_return;
    QPointer<PlayService> self(this);
    DialogOptions o;
    o.onConfirm = m_with.dialogs->closeWithYes();
    o.textConfirm = Strings::get(QStringLiteral("confirm"));
    o.onCancel = m_with.dialogs->closeWithNo();
    o.textCancel = Strings::get(QStringLiteral("cancel"));
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    const QString text = Strings::get(QStringLiteral("clear_queue_warning"));
    const QVariant answer = co_await m_with.dialogs->defaultMongolDialog(text, o);
    // Only a true bool clears the queue; any other answer leaves it alone.
    if (self && answer.typeId() == QMetaType::Bool && answer.toBool())
        clearQueue();
}

void PlayService::changeMode()
{
    setPlayMode(nextPlayMode(m_playMode));
}

void PlayService::setPlayMode(PlayMode mode)
{
    if (mode == m_playMode)
        return;
    m_playMode = mode;
    m_with.settings->put(SharedKey::playMode, storedName(m_playMode));
    publishOptions();
    Q_EMIT playModeChanged();
    // This is for the play order, not to start the song: setQueue rebuilds m_playOrder for the new
    // mode, and playSongTask returns because the song is already current. m_playMode must be set
    // by now, as onQueueChanged reads it.
    setList(QList<SongBo>(m_queue), m_currentSong.id);
}

void PlayService::onEndOfSong()
{
    // Single mode speaks to the player directly, since playSongTask would return at once for the
    // song that is already current.
    if (m_playMode == PlayMode::single)
        m_player->resume();
    else
        playNext();
}

bool PlayService::playableNow(const QString &songId) const
{
    // Without a connectivity object the program counts as online, and every song as playable.
    const bool offline = m_with.connectivity && m_with.connectivity->offline();
    return !offline || (m_downloads && m_downloads->isDownload(songId));
}

// Walks the ring once from the place after the song. In a b c d, after b, it tries c, d and a, and
// passes over b itself. An id that is not found starts the walk at the front, and an empty order
// gives nullopt without entering the loop.
std::optional<SongBo> PlayService::nextPlayableAfter(const QString &songId) const
{
    const int size = int(m_playOrder.size());
    int from = 0;
    for (int i = 0; i < size; ++i) {
        if (m_playOrder[i].id == songId) {
            from = i + 1;
            break;
        }
    }
    for (int step = 0; step < size; ++step) {
        const SongBo &s = m_playOrder[(from + step) % size];
        if (s.id != songId && playableNow(s.id))
            return s;
    }
    return std::nullopt;
}

// Makes a song current and finds it something to play, in up to detailAttempts rounds. The song is
// taken by value because the coroutine goes on after the caller's queue or variable has changed.
// With again set, a song that is already current is started anew.
QCoro::Task<> PlayService::playSongTask(SongBo song, bool again)
{
    if (!again && song.id == m_currentSong.id)
        co_return;
    QPointer<PlayService> self(this);
    // Out of reach only downloaded songs play: the others are passed over in the play order,
    // the player never asked for them, and with none left the queue stops rather than spins.
    if (refusedOutOfReach(song.id)) {
        // nextPlayableAfter returns only songs that pass the test above, so this call goes one
        // step deep, not through the queue song by song.
        if (const std::optional<SongBo> next = nextPlayableAfter(song.id)) {
            playSongTask(*next);
        } else if (m_playerStatus == PlayerStatus::playing) {
            m_player->pause();
        }
        co_return;
    }
    SongDetailBo shown;
    static_cast<SongBo &>(shown) = song;
    // The list's vip value is dropped; what the details carry comes in with the second
    // setCurrentSong below.
    shown.vip.reset();
    setCurrentSong(shown);
    // The media stack loads at the first song, while its address is asked for.
    m_player->prepare();

    for (int attempt = 0; attempt < detailAttempts; ++attempt) {
        // A song chosen meanwhile has its own run of this function, so this one must end without
        // touching the player.
        if (!self || m_currentSong.id != song.id)
            co_return;
        std::optional<SongDetailBo> detail;
        // The details are looked for in three places: the download first, then the answer fetched
        // ahead if it is for this song and recent enough, and the server last.
        if (DownloadService *local = m_downloads)
            detail = co_await local->downloadDetail(song.id);
        if (!self)
            co_return;
        if (!detail && m_ahead && m_ahead->id == song.id && m_aheadAge.elapsed() < aheadKeptMs)
            detail = m_ahead;
        // Dropped whether it was used or not, so a further round cannot pick up the same answer
        // again.
        m_ahead.reset();
        if (!detail)
            detail = co_await m_with.songApi->detail(song.id);
        if (!self || m_currentSong.id != song.id)
            co_return;
        if (!detail) {
            // No details came, so the next round waits a second. Both checks are repeated, because
            // the service may go or the song change during the wait.
            co_await sleepWithin(this, std::chrono::seconds(1));
            if (!self || m_currentSong.id != song.id)
                co_return;
            continue;
        }
        // The offer does not stop the song: a path in the details is still played.
        if (detail->listingpay && *detail->listingpay == 1)
            offerMembership();
        // Not awaited, so the music does not wait for the like; fetchLike itself drops an answer
        // that comes after a change of song.
        fetchLike(song.id);
        setCurrentSong(*detail);
        if (detail->path) {
            const QString idsText = detail->idsText();
            // Named: GCC 12 destroys temporaries in a co_await expression twice.
            const QString downloadsDir = m_downloads ? m_downloads->downloadsDir() : QString();
            const QString source = co_await StringUtil::source(*detail->path, idsText, detail->id, downloadsDir);
            if (!self || m_currentSong.id != song.id)
                co_return;
            // The song was announced as playing above, so with no source to play that has to be
            // taken back.
            if (source.isEmpty()) {
                publishNotPlaying();
                co_return;
            }
            m_player->play(source);
        }
        co_return;
    }
}

// The members-only notice was up when somebody signed in: if the song is now theirs to hear,
// the notice goes and the song starts again in full.
QCoro::Task<> PlayService::retryAfterSignIn()
{
    // Every change of user leads here, signing out included, hence the login test. With no notice
    // up there is nothing to retry.
    if (!m_membershipDialog || !m_with.user->isLogin() || m_currentSong.id.isEmpty())
        co_return;
    QPointer<PlayService> self(this);
    const QString songId = m_currentSong.id;
    const std::optional<SongDetailBo> detail = co_await m_with.songApi->detail(songId);
    // The dialog is tested again after the wait: if the listener closed it meanwhile, the song is
    // not restarted.
    if (!self || !detail || m_currentSong.id != songId || !m_membershipDialog)
        co_return;
    if (detail->listingpay && *detail->listingpay == 1)
        co_return;
    // The number is zeroed before dismiss runs, so offerMembership, on waking, finds that the
    // dialog is no longer its own to clear.
    m_with.dialogs->dismiss(std::exchange(m_membershipDialog, 0));
    SongBo song = m_currentSong;
    // The song is still the current one, so without the second argument playSongTask would return
    // at once.
    playSongTask(song, true);
}

QCoro::Task<> PlayService::fetchLike(QString songId)
{
    QPointer<PlayService> self(this);
    const std::optional<bool> liked = co_await m_with.songApi->isLike(songId);
    // An unanswered request leaves the shown state as it was.
    if (self && liked && m_currentSong.id == songId)
        setLiked(*liked);
}

QCoro::Task<> PlayService::toggleLike()
{
    const QString songId = m_currentSong.id;
    if (songId.isEmpty())
        co_return;
    QPointer<PlayService> self(this);
    // Shown at once, before the server has answered; without an answer it is turned back below.
    setLiked(!m_liked);
    // Kept in a local because m_liked can change during the wait, for example when fetchLike
    // answers; a successful request then sets the value it asked for.
    const bool like = m_liked;
    auto *albums = m_with.albumApi;
    const std::optional<QString> answer = like ? co_await albums->likeMusic(songId)
                                               : co_await albums->unlikeMusic(songId);
    // After a change of song m_liked describes the new one, so this answer must not touch it.
    if (!self || m_currentSong.id != songId)
        co_return;
    if (!answer)
        setLiked(!m_liked);
    else
        setLiked(like);
}
