#pragma once

#include "platform/audio_player.h"

#include <QStringList>

// The audio player at its boundary: records what it was told and reports what the test says.
class FakeAudioPlayer : public AudioPlayer
{
public:
    QStringList played;
    qint64 lastSeek = -1;
    double lastVolume = -1;
    bool released = false;

    void play(const QString &source) override
    {
        played << source;
        setStatus(PlayerStatus::playing);
    }
    void pause() override { setStatus(PlayerStatus::paused); }
    void resume() override { setStatus(PlayerStatus::playing); }
    QCoro::Task<> seek(qint64 positionMs) override
    {
        lastSeek = positionMs;
        Q_EMIT positionChanged(positionMs);
        co_return;
    }
    void setVolume(double volume) override { lastVolume = volume; }
    void release() override { released = true; }
    PlayerStatus status() const override { return m_status; }

    // The source ran to its end.
    void finish()
    {
        setStatus(PlayerStatus::completed);
        Q_EMIT completed();
    }
    void setStatus(PlayerStatus status)
    {
        m_status = status;
        Q_EMIT statusChanged(status);
    }

private:
    PlayerStatus m_status = PlayerStatus::stopped;
};
