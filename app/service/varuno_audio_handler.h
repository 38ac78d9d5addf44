#pragma once

#include "platform/media_session_handler.h"

#include <functional>

class PlayService;

// Turns the system's media keys and now-playing controls into play queue operations.
class VarunoAudioHandler : public MediaSessionHandler
{
    Q_OBJECT
public:
    // The play queue service is asked for at each request, so it is made only when used.
    explicit VarunoAudioHandler(std::function<PlayService *()> play, QObject *parent = nullptr)
        : MediaSessionHandler(parent), m_play(std::move(play))
    {
    }

    qint64 livePositionMs() const override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void skipToNext() override;
    void skipToPrevious() override;
    void setVolume(double volume) override;
    void setRepeat(PlaybackOptions::Repeat repeat) override;
    void setShuffle(bool shuffle) override;

private:
    PlayService *playService() const { return m_play(); }
    std::function<PlayService *()> m_play;
};
