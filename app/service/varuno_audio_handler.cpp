/*
 * Passes each media request on to the play queue service, fetched through playService() and
 * holding the playback state. Only a seek goes further: it waits for the service and then reports
 * the position reached.
 */
#include "service/varuno_audio_handler.h"

#include "service/play_service.h"

#include <QPointer>

namespace {
// Both pointers are guarded because either object can be destroyed while the seek is awaited. The
// position reported is the one the service then has, not the one requested.
QCoro::Task<> seekAndReport(QPointer<VarunoAudioHandler> handler, QPointer<PlayService> play, qint64 positionMs)
{
    co_await play->seek(positionMs);
    if (handler && play)
        Q_EMIT handler->seeked(play->position());
}
}

qint64 VarunoAudioHandler::livePositionMs() const
{
    return playService()->position();
}

void VarunoAudioHandler::play()
{
    // playOrPause() toggles, so without this check a repeated play request would pause the song.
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
    seekAndReport(this, playService(), positionMs);
}

void VarunoAudioHandler::skipToNext()
{
    playService()->playNext();
}

void VarunoAudioHandler::skipToPrevious()
{
    playService()->playPrevious();
}

void VarunoAudioHandler::setVolume(double volume)
{
    playService()->setVolume(volume);
}

// Three play modes stand for two switches: shuffling keeps the whole list going round, and
// going round one song is never shuffled.
void VarunoAudioHandler::setRepeat(PlaybackOptions::Repeat repeat)
{
    // Turning repeat-one off changes only single, which becomes loop; random stays as it is.
    PlayService *play = playService();
    if (repeat == PlaybackOptions::repeatOne)
        play->setPlayMode(PlayMode::single);
    else if (play->playMode() == PlayMode::single)
        play->setPlayMode(PlayMode::loop);
}

void VarunoAudioHandler::setShuffle(bool shuffle)
{
    PlayService *play = playService();
    if (shuffle)
        play->setPlayMode(PlayMode::random);
    else if (play->playMode() == PlayMode::random)
        play->setPlayMode(PlayMode::loop);
}
