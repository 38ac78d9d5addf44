#include "platform/signal_wait.h"

#include <QCoroTask>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
class Emitter : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void done();
};

struct Outcome
{
    int resumed = 0;
    bool signalled = false;
};

// The wait lives in the coroutine's frame, as in the player's seek: it is gone once the
// coroutine has ended.
QCoro::Task<> waitOnce(Emitter *emitter, std::chrono::milliseconds timeout, std::shared_ptr<Outcome> outcome)
{
    SignalWait wait(emitter, &Emitter::done, timeout);
    outcome->signalled = co_await wait;
    ++outcome->resumed;
}
}

class TestSignalWait : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // How the wait ends; the calls queued after its end must find nothing to resume (they
    // used to run on the ended coroutine's freed awaiter and crash the player's seek).
    void endsOnceBySignalOrTimeout_data()
    {
        QTest::addColumn<int>("emissions");
        QTest::addColumn<int>("timeoutMs");
        // 1: by the signal, 0: by the timeout, -1: either (which comes first is the loop's choice).
        QTest::addColumn<int>("signalled");
        QTest::newRow("signal") << 1 << 3000 << 1;
        QTest::newRow("signal twice in one turn") << 2 << 3000 << 1;
        QTest::newRow("timeout") << 0 << 50 << 0;
        QTest::newRow("signals and timeout in one turn") << 3 << 0 << -1;
    }
    void endsOnceBySignalOrTimeout()
    {
        QFETCH(int, emissions);
        QFETCH(int, timeoutMs);
        QFETCH(int, signalled);
        Emitter emitter;
        auto outcome = std::make_shared<Outcome>();
        auto task = waitOnce(&emitter, std::chrono::milliseconds(timeoutMs), outcome);
        for (int i = 0; i < emissions; ++i)
            Q_EMIT emitter.done();
        QTRY_COMPARE(outcome->resumed, 1);
        if (signalled >= 0)
            QCOMPARE(outcome->signalled, signalled == 1);

        // A wait made afterwards hears only what comes after it.
        auto next = std::make_shared<Outcome>();
        auto nextTask = waitOnce(&emitter, std::chrono::milliseconds(200), next);
        QTRY_COMPARE(next->resumed, 1);
        QCOMPARE(next->signalled, false);
        QCOMPARE(outcome->resumed, 1);
    }

    // The timeout and the connection go with the sender: nothing runs on a sender destroyed
    // while it was awaited.
    void senderGoneNeverResumes()
    {
        auto emitter = std::make_unique<Emitter>();
        auto outcome = std::make_shared<Outcome>();
        auto task = waitOnce(emitter.get(), std::chrono::milliseconds(50), outcome);
        Q_EMIT emitter->done();
        emitter.reset();
        // Past the wait's timeout: a later timer fires after it would have.
        bool past = false;
        QTimer::singleShot(100, this, [&past] { past = true; });
        QTRY_VERIFY(past);
        QCOMPARE(outcome->resumed, 0);
    }
};

QTEST_GUILESS_MAIN(TestSignalWait)
#include "tst_signal_wait.moc"
