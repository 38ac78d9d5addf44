#pragma once

#include "media_session_handler.h"

// Turns the system's media keys and now-playing controls into play queue operations.
class VarunoAudioHandler : public MediaSessionHandler
{
    Q_OBJECT
public:
    using MediaSessionHandler::MediaSessionHandler;

    qint64 livePositionMs() const override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void skipToNext() override;
    void skipToPrevious() override;
};

// The handler made at start-up; the play queue service publishes through it.
extern VarunoAudioHandler *audioHandler;
