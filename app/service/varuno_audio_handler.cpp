#include "varuno_audio_handler.h"

#include "play_service.h"

#include <QPointer>

VarunoAudioHandler *audioHandler = nullptr;

namespace {
// The play queue service is looked up at each request, created if need be.
PlayService *playService()
{
    return PlayService::instance();
}

QCoro::Task<> seekAndReport(QPointer<VarunoAudioHandler> handler, qint64 positionMs)
{
    co_await playService()->seek(positionMs);
    if (handler)
        Q_EMIT handler->seeked(playService()->position());
}
}

qint64 VarunoAudioHandler::livePositionMs() const
{
    return playService()->position();
}

void VarunoAudioHandler::play()
{
    if (playService()->playerStatus() != PlayerStatus::playing)
        playService()->playOrPause();
}

void VarunoAudioHandler::pause()
{
    if (playService()->playerStatus() == PlayerStatus::playing)
        playService()->playOrPause();
}

void VarunoAudioHandler::seek(qint64 positionMs)
{
    seekAndReport(this, positionMs);
}

void VarunoAudioHandler::skipToNext()
{
    playService()->playNext();
}

void VarunoAudioHandler::skipToPrevious()
{
    playService()->playPrevious();
}
