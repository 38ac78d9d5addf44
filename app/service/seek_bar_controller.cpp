#include "seek_bar_controller.h"

#include "play_service.h"
#include "registry.h"

#include <QPointer>
#include <QQmlEngine>
#include <cmath>

SeekBarController::SeekBarController(QObject *parent) : QObject(parent)
{
    onInit();
}

SeekBarController::~SeekBarController()
{
    onClose();
}

SeekBarController *SeekBarController::instance()
{
    auto &registry = Registry::instance();
    if (!registry.isRegistered<SeekBarController>(tag))
        registry.lazyPut<SeekBarController>([] { return new SeekBarController(); }, tag);
    return registry.find<SeekBarController>(tag);
}

SeekBarController *SeekBarController::create(QQmlEngine *, QJSEngine *)
{
    auto *self = instance();
    QQmlEngine::setObjectOwnership(self, QQmlEngine::CppOwnership);
    return self;
}

void SeekBarController::onInit()
{
    PlayService *play = PlayService::instance();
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
    setPosition(std::llround(seconds * 1000.0));
}

void SeekBarController::endSeek(double)
{
    endSeekTask();
}

QCoro::Task<> SeekBarController::endSeekTask()
{
    QPointer<SeekBarController> self(this);
    co_await PlayService::instance()->seek(m_position);
    if (self)
        setSeeking(false);
}
