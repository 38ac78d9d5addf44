#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <utility>

// Awaits the next emission of a signal, or a timeout: `co_await` gives true for the signal,
// false for the timeout. Make it before the action that emits the signal.
//
// QCoro's signal awaiter takes its queued calls on the sender, so a call already queued when
// the wait ends (the signal twice in one turn of the event loop, or the signal and the timeout
// together) still runs after the waiting coroutine and its awaiter are gone. Here the queued
// calls only hold a weak reference to the wait and do nothing once it has ended.
class SignalWait
{
public:
    template<typename Sender, typename Signal>
    SignalWait(Sender *sender, Signal signal, std::chrono::milliseconds timeout) : m_state(std::make_shared<State>())
    {
        const std::weak_ptr<State> weak = m_state;
        const auto signalled = [weak] {
            if (const auto state = weak.lock())
                state->finish(true);
        };
        const auto timedOut = [weak] {
            if (const auto state = weak.lock())
                state->finish(false);
        };
        m_connection = QObject::connect(sender, signal, sender, signalled, Qt::QueuedConnection);
        QTimer::singleShot(timeout, sender, timedOut);
    }
    ~SignalWait() { QObject::disconnect(m_connection); }

    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;

private:
    struct State;

public:
    struct Awaiter
    {
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { state->waiting = waiting; }
        bool await_resume() const noexcept { return state->signalled; }
        std::shared_ptr<State> state;
    };
    Awaiter operator co_await() const noexcept { return Awaiter{m_state}; }

private:
    struct State
    {
        void finish(bool bySignal)
        {
            if (done)
                return;
            done = true;
            signalled = bySignal;
            if (waiting)
                std::exchange(waiting, {}).resume();
        }

        bool done = false;
        bool signalled = false;
        std::coroutine_handle<> waiting;
    };

    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_connection;
};
