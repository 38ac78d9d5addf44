#pragma once

#include "platform/audio_player.h"

#include <QByteArray>
#include <future>

class QUrl;
struct mpv_handle;
struct MpvApi;

// The audio player on libmpv: no video, no scripts, no user config; the output driver is a
// setting ("null" decodes without a sound device).
class MpvAudioPlayer : public AudioPlayer
{
    Q_OBJECT
public:
    explicit MpvAudioPlayer(const QString &audioOutput, QObject *parent = nullptr);
    ~MpvAudioPlayer() override;

    void play(const QString &source) override;
    void pause() override;
    void resume() override;
    QCoro::Task<> seek(qint64 positionMs) override;
    void setVolume(double volume) override;
    void release() override;
    // Loads libmpv and makes the player on a worker thread, so the first song does not wait.
    void prepare() override;
    PlayerStatus status() const override { return m_status; }

    // The HTTP proxy the desktop's settings give for a source, as the player takes it
    // ("http://host:port"); empty for a direct connection.
    static QString proxyFor(const QUrl &url);

Q_SIGNALS:
    void seekFinished();

private Q_SLOTS:
    void drainEvents();

private:
    void setStatus(PlayerStatus status);
    // Every write of the player's pause goes through here, so m_wantPaused follows it.
    void askPaused(bool paused);
    void command(const QList<QByteArray> &args);
    void handleProperty(const char *name, int format, void *data);

    // The player is made at the first song (or ahead of it by prepare()), not at construction.
    bool ensureHandle();
    static mpv_handle *createHandle(const QByteArray &audioOutput);

    QByteArray m_audioOutput;
    std::future<mpv_handle *> m_warming;
    const MpvApi *m_api = nullptr;
    double m_volume = -1;
    mpv_handle *m_mpv = nullptr;
    PlayerStatus m_status = PlayerStatus::stopped;
    // The pause last asked of the player; its reports of it may lag.
    bool m_wantPaused = false;
    bool m_loaded = false;
    bool m_atEnd = false;
    qint64 m_lastPosition = -1;
    int m_pendingSeeks = 0;
};
