#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <coroutine>

// co_await sleepWithin(this, ms): a pause that also ends when its owner is destroyed. A
// coroutine asleep on a plain timer when its owner goes, or when the program ends, is never
// woken and its frame is never freed; this one wakes at once and finds its owner gone.
class OwnedSleep
{
public:
    OwnedSleep(QObject *owner, std::chrono::milliseconds duration) : m_owner(owner), m_duration(duration) {}

    bool await_ready() const noexcept { return !m_owner; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The owner's child, let go later: the coroutine may end (and free this awaiter)
        // inside the timer's own signal, and an owner that goes takes the timer with it.
        auto *timer = new QTimer(m_owner);
        timer->setSingleShot(true);
        auto wake = [timer, handle] {
            if (timer->property("woken").toBool())
                return;
            timer->setProperty("woken", true);
            timer->stop();
            timer->deleteLater();
            handle.resume();
        };
        QObject::connect(timer, &QTimer::timeout, timer, wake);
        QObject::connect(m_owner, &QObject::destroyed, timer, wake);
        timer->start(m_duration);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QObject> m_owner;
    std::chrono::milliseconds m_duration;
};

inline OwnedSleep sleepWithin(QObject *owner, std::chrono::milliseconds duration)
{
    return OwnedSleep(owner, duration);
}
