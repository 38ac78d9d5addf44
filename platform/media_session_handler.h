#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// What the system's now-playing display shows for one song (texts in standard Unicode).
struct NowPlayingItem
{
    QString id;
    QString title;
    QString artist;
    QString artwork;
    std::optional<qint64> durationMs;
    bool playable = true;
    bool operator==(const NowPlayingItem &) const = default;
};

// What the system shows about playing.
struct PlaybackState
{
    enum Control { previous, pause, stop, play, next };
    enum SystemAction { seek, seekForward, seekBackward };
    QList<Control> controls;
    QList<SystemAction> systemActions;
    QList<int> compactControls;
    bool ready = false;
    bool playing = false;
    qint64 positionMs = 0;
    bool operator==(const PlaybackState &) const = default;
};

// The application's side of the system media session: what is published, and the requests
// the system makes (media keys, now-playing controls).
class MediaSessionHandler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<NowPlayingItem> &mediaItem() const { return m_item; }
    const QList<NowPlayingItem> &queue() const { return m_queue; }
    const PlaybackState &playbackState() const { return m_state; }

    void publishMediaItem(const NowPlayingItem &item)
    {
        m_item = item;
        Q_EMIT mediaItemChanged();
    }
    void publishQueue(const QList<NowPlayingItem> &queue)
    {
        m_queue = queue;
        Q_EMIT queueChanged();
    }
    void publishPlaybackState(const PlaybackState &state)
    {
        m_state = state;
        Q_EMIT playbackStateChanged();
    }

    // The position now, for systems that ask for it between publications.
    virtual qint64 livePositionMs() const { return m_state.positionMs; }

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;
    virtual void skipToNext() = 0;
    virtual void skipToPrevious() = 0;
    virtual void stop() {}
    virtual void seekForward(bool) {}
    virtual void seekBackward(bool) {}

Q_SIGNALS:
    void mediaItemChanged();
    void queueChanged();
    void playbackStateChanged();
    // A seek asked for by the system or the program has been carried out.
    void seeked(qint64 positionMs);

private:
    std::optional<NowPlayingItem> m_item;
    QList<NowPlayingItem> m_queue;
    PlaybackState m_state;
};
