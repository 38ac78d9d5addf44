#pragma once

#include "platform/audio_player.h"
#include "service/play_mode.h"
#include "bo/song_bo.h"
#include "model/record_list_model.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <qcorotask.h>

class AlbumProvider;
class AppConfig;
class Connectivity;
class DownloadService;
class GetUtil;
class MediaSessionHandler;
class ObjectDb;
class SharedUtil;
class SongProvider;
class ToastUtil;
class UrlOpener;
class UserUtil;

// Owns playback: the queue, the current song, mode, volume, the player and what the system
// media session is told. The queue, mode, volume and current song survive restarts.
class PlayService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PlayModeEnum::Value playMode READ playMode NOTIFY playModeChanged)
    Q_PROPERTY(RecordListModelBase *queue READ queueModel CONSTANT)
    Q_PROPERTY(SongDetailBo currentSong READ currentSong NOTIFY currentSongChanged)
    Q_PROPERTY(QString currentSongId READ currentSongId NOTIFY currentSongChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playerStatusChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool liked READ liked NOTIFY likedChanged)
    // The current song has been downloaded.
    Q_PROPERTY(bool currentDownloaded READ currentDownloaded NOTIFY currentDownloadedChanged)
public:
    // What the service works with; none of it is owned.
    struct Collaborators
    {
        AudioPlayer *player = nullptr;
        ObjectDb *db = nullptr;
        // Local copies of songs; may be absent.
        DownloadService *downloads = nullptr;
        // What the system's now-playing display is told; may be absent.
        MediaSessionHandler *session = nullptr;
        SharedUtil *settings = nullptr;
        AppConfig *config = nullptr;
        UserUtil *user = nullptr;
        GetUtil *dialogs = nullptr;
        // Opens the membership page; may be absent.
        UrlOpener *opener = nullptr;
        SongProvider *songApi = nullptr;
        AlbumProvider *albumApi = nullptr;
        // Whether the service is in reach, and where the notices go; either may be absent.
        Connectivity *connectivity = nullptr;
        ToastUtil *toasts = nullptr;
    };
    explicit PlayService(const Collaborators &with, QObject *parent = nullptr);
    ~PlayService() override;

    static constexpr qint64 initialDurationMs = 300000;
    static constexpr int detailAttempts = 10;
    // How long before a song's end the next one's address is asked for, and how long it is used.
    static constexpr qint64 aheadMs = 20000;
    static constexpr qint64 aheadKeptMs = 120000;

    PlayMode playMode() const { return m_playMode; }
    const QList<SongBo> &queue() const { return m_queue; }
    const QList<SongBo> &playOrder() const { return m_playOrder; }
    // The queue as the queue panel shows it, changed row by row.
    RecordListModel<SongBo> *queueModel() const { return m_queueModel; }
    const SongDetailBo &currentSong() const { return m_currentSong; }
    QString currentSongId() const { return m_currentSong.id; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    PlayerStatus playerStatus() const { return m_playerStatus; }
    bool isPlaying() const { return m_playerStatus == PlayerStatus::playing; }
    double volume() const { return m_volume; }
    bool liked() const { return m_liked; }
    bool currentDownloaded() const { return m_currentDownloaded; }
    AudioPlayer *player() const { return m_player; }

    void setList(const QList<SongBo> &songs, const QString &songId);
    void play(const SongBo &song);
    void insert(const SongBo &song);
    QCoro::Task<> playWithSongId(QString songId);
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void playPrevious();
    Q_INVOKABLE void playOrPause();
    QCoro::Task<> seek(qint64 positionMs);
    Q_INVOKABLE void seekTo(qint64 positionMs) { seek(positionMs); }
    void deleteSong(const QString &songId);
    Q_INVOKABLE void changeMode();
    void setPlayMode(PlayMode mode);
    QCoro::Task<> toggleLike();
    Q_INVOKABLE void toggleLikeNow() { toggleLike(); }
    void setVolume(double volume);

    // Views hand songs over as they got them.
    Q_INVOKABLE void playSong(const QVariant &song);
    Q_INVOKABLE void insertSong(const QVariant &song);
    Q_INVOKABLE void deleteSongId(const QString &songId) { deleteSong(songId); }
    // Empties the queue: playback stops and the bar shows that nothing is chosen.
    void clearQueue();
    // Asks the listener first; nothing changes unless confirmed.
    QCoro::Task<> confirmClearQueue();
    Q_INVOKABLE void clearQueueAsked() { confirmClearQueue(); }

    // The placeholder that stands for "no song chosen".
    // The song shown while nothing plays, with the given cover.
    static SongDetailBo placeholderSong(const QString &cover);

    void onInit();
    void onClose();

Q_SIGNALS:
    void playModeChanged();
    void queueChanged();
    void currentSongChanged();
    void positionChanged();
    void durationChanged();
    void playerStatusChanged();
    void volumeChanged();
    void likedChanged();
    void currentDownloadedChanged();

private:
    void updateCurrentDownloaded();
    QCoro::Task<> offerMembership();
    Collaborators m_with;
    void setQueue(const QList<SongBo> &queue);
    void setCurrentSong(const SongDetailBo &song);
    void setPosition(qint64 ms);
    void publishNotPlaying();
    void publishOptions();
    void setDuration(qint64 ms);
    void setPlayerStatus(PlayerStatus status);
    void setLiked(bool liked);
    void onQueueChanged();
    void onCurrentSongChanged();
    void onEndOfSong();
    void persistQueue();
    void publishQueue();
    // Again: the current song is fetched and started anew.
    QCoro::Task<> playSongTask(SongBo song, bool again = false);
    QCoro::Task<> retryAfterSignIn();
    QCoro::Task<> fetchLike(QString songId);
    // The next song's address, asked for while this one ends, so the next starts without a wait.
    QCoro::Task<> fetchAhead(QString currentId);

    PlayMode m_playMode = PlayMode::loop;
    bool playableNow(const QString &songId) const;
    // Tells the listener when a song cannot play now (out of reach, not downloaded).
    bool refusedOutOfReach(const QString &songId);
    // The first song after this one in the play order that can play now, if any.
    std::optional<SongBo> nextPlayableAfter(const QString &songId) const;
    QList<SongBo> m_queue;
    QList<SongBo> m_playOrder;
    SongDetailBo m_currentSong;
    // The next song's detail fetched ahead, when it was fetched, and the song it was asked for at.
    std::optional<SongDetailBo> m_ahead;
    QElapsedTimer m_aheadAge;
    QString m_aheadAskedAt;
    qint64 m_position = 0;
    qint64 m_duration = initialDurationMs;
    PlayerStatus m_playerStatus = PlayerStatus::stopped;
    double m_volume = 1.0;
    bool m_liked = false;
    bool m_currentDownloaded = false;
    AudioPlayer *m_player = nullptr;
    ObjectDb *m_db = nullptr;
    DownloadService *m_downloads = nullptr;
    MediaSessionHandler *m_session = nullptr;
    RecordListModel<SongBo> *m_queueModel = nullptr;
    bool m_started = false;
    // The members-only notice on screen, 0 for none.
    int m_membershipDialog = 0;
};
