/*
 * Mirrors the player's position for the seek bars until a drag begins, then keeps the dragged
 * value until release passes it to PlayService as one seek.
 */
#include "service/seek_bar_controller.h"

#include "service/play_service.h"

#include <QPointer>
#include <cmath>

SeekBarController::SeekBarController(PlayService *play, QObject *parent) : QObject(parent), m_play(play)
{
    onInit();
}

SeekBarController::~SeekBarController()
{
    onClose();
}

void SeekBarController::onInit()
{
    PlayService *play = m_play;
    m_observer = connect(play, &PlayService::positionChanged, this, [this, play] {
        if (!m_isSeeking)
            setPosition(play->position());
    });
}

void SeekBarController::onClose()
{
    disconnect(m_observer);
}

void SeekBarController::setPosition(qint64 ms)
{
    if (m_position == ms)
        return;
    m_position = ms;
    Q_EMIT positionChanged();
}

void SeekBarController::setSeeking(bool seeking)
{
    if (m_isSeeking == seeking)
        return;
    m_isSeeking = seeking;
    Q_EMIT isSeekingChanged();
}

void SeekBarController::startSeek(double)
{
    setSeeking(true);
}

void SeekBarController::seeking(double seconds)
{
    // Rounds to the nearest millisecond: 12.3456 seconds becomes 12346.
    setPosition(std::llround(seconds * 1000.0));
}

void SeekBarController::endSeek(double)
{
    endSeekTask();
}

QCoro::Task<> SeekBarController::endSeekTask()
{
    // The controller may be destroyed while the seek is awaited, so members are touched afterwards
    // only if it still exists.
    QPointer<SeekBarController> self(this);
    co_await m_play->seek(m_position);
    // Until this clears, positions the player reports are ignored.
    if (self)
        setSeeking(false);
}
