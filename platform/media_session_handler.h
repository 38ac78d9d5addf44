#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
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

// How playing goes on: the volume and what follows a song's end.
struct PlaybackOptions
{
    enum Repeat { repeatAll, repeatOne };
    double volume = 1.0;
    Repeat repeat = repeatAll;
    bool shuffle = false;
    bool operator==(const PlaybackOptions &) const = default;
};

// The application's side of the system media session: what is published, and the requests
// the system makes (media keys, now-playing controls).
class MediaSessionHandler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<NowPlayingItem> &mediaItem() const { return m_item; }
    // Built when first asked for: no system we serve reads more than whether there is one.
    const QList<NowPlayingItem> &queue() const
    {
        if (m_itemAt) {
            m_queue.clear();
            m_queue.reserve(m_queueSize);
            for (qsizetype i = 0; i < m_queueSize; ++i)
                m_queue << m_itemAt(i);
            m_itemAt = nullptr;
        }
        return m_queue;
    }
    qsizetype queueSize() const { return m_queueSize; }
    const PlaybackState &playbackState() const { return m_state; }
    const PlaybackOptions &options() const { return m_options; }

    void publishMediaItem(const NowPlayingItem &item)
    {
        m_item = item;
        Q_EMIT mediaItemChanged();
    }
    void publishQueue(const QList<NowPlayingItem> &queue)
    {
        m_queue = queue;
        m_queueSize = queue.size();
        m_itemAt = nullptr;
        Q_EMIT queueChanged();
    }
    // A queue whose items are made only if queue() is asked for.
    void publishQueue(qsizetype size, std::function<NowPlayingItem(qsizetype)> itemAt)
    {
        m_queue.clear();
        m_queueSize = size;
        m_itemAt = std::move(itemAt);
        Q_EMIT queueChanged();
    }
    void publishPlaybackState(const PlaybackState &state)
    {
        m_state = state;
        Q_EMIT playbackStateChanged();
    }

    void publishOptions(const PlaybackOptions &options)
    {
        if (options == m_options)
            return;
        m_options = options;
        Q_EMIT optionsChanged();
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
    virtual void setVolume(double) {}
    virtual void setRepeat(PlaybackOptions::Repeat) {}
    virtual void setShuffle(bool) {}

Q_SIGNALS:
    void mediaItemChanged();
    void queueChanged();
    void playbackStateChanged();
    void optionsChanged();
    // A seek asked for by the system or the program has been carried out.
    void seeked(qint64 positionMs);

private:
    std::optional<NowPlayingItem> m_item;
    mutable QList<NowPlayingItem> m_queue;
    mutable std::function<NowPlayingItem(qsizetype)> m_itemAt;
    qsizetype m_queueSize = 0;
    PlaybackState m_state;
    PlaybackOptions m_options;
};
