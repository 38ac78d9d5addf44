/*
 * Drives a controller through binding, sign-in changes and load results, then renders each load
 * status in a QML view and checks what becomes visible. A probe subclass counts the reload hook
 * and starts loads on demand, while a small coroutine supplies prepared answers at once or after a
 * delay. The services are shared by the tests, so init signs out before each one; the first test
 * alone leaves a user signed in. The load tests use controllers of their own and wait on the
 * returned tasks, so no real request is needed.
 */
#include "frame_test_util.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

using namespace frametest;

namespace {
// Makes a prepared request result; in the load tests nullopt leads to the error status. Callers
// name T because it cannot be deduced from std::nullopt. The value is taken by copy, so it lives
// in the coroutine frame while the delay runs.
template<typename T>
QCoro::Task<std::optional<T>> answer(std::optional<T> value, int delayMs = 0)
{
    // QCoro tasks start running when called, so with a delay of 0 the answer is already there when
    // the caller gets the task.
    if (delayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    co_return value;
}
}

// Counts its reloads and runs the common load sequence on demand.
class ProbeController : public BaseController
{
    Q_OBJECT
public:
    using BaseController::BaseController;
    int reloads = 0;
    QCoro::Task<> onReload() override
    {
        // Nothing here loads or suspends, so a bound probe stays in the loading status with an
        // invalid value, which the first test relies on.
        ++reloads;
        co_return;
    }
    template<typename T>
    QCoro::Task<> run(QCoro::Task<std::optional<T>> request)
    {
        // Returned rather than awaited: this wrapper is no coroutine and keeps no frame of its own
        // that could touch the controller after it is deleted.
        return load<T>(std::move(request));
    }
};

class TestControllers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        failOnQmlErrors();
        prepareStores();
        App::loadFonts();
    }
    void init()
    {
        failOnQmlErrors();
        signOutQuietly();
    }

    void reloadsOnStartAndOnSignInOnly()
    {
        auto *c = services().controllers()->bind<ProbeController>(QString(), QStringLiteral("owner-a"));
        // Checked without running the event loop, so the first reload has to start within bind
        // itself.
        QCOMPARE(c->reloads, 1);
        QCOMPARE(int(c->status()), int(LoadStatus::loading));
        QVERIFY(!c->value().isValid());
        signIn(QStringLiteral("42"));
        QCOMPARE(c->reloads, 2);
        // The same user again is no change; signing out reloads nothing.
        services().user()->setUserId(QStringLiteral("42"));
        QCOMPARE(c->reloads, 2);
        signOutQuietly();
        QCOMPARE(c->reloads, 2);
        signIn(QStringLiteral("43"));
        QCOMPARE(c->reloads, 3);
        // Closing stops the reloads but must leave the object readable, as c is still used below.
        // It is removed from the registry only after its last use.
        services().controllers()->closeOwnedBy(QStringLiteral("owner-a"));
        QVERIFY(c->isClosed());
        signOutQuietly();
        signIn(QStringLiteral("44"));
        QCOMPARE(c->reloads, 3);
        services().registry()->removeOwnedBy(QStringLiteral("owner-a"));
    }

    void loadSequenceSettlesByTheResult()
    {
        ProbeController c;
        // One controller takes all the results in turn, so each load must also replace what the
        // one before left: error, then empty, then success.
        QCoro::waitFor(c.run<QList<int>>(answer<QList<int>>(std::nullopt)));
        QCOMPARE(int(c.status()), int(LoadStatus::error));
        QVERIFY(!c.errorMessage());
        QCoro::waitFor(c.run<QList<int>>(answer<QList<int>>(QList<int>{})));
        QCOMPARE(int(c.status()), int(LoadStatus::empty));
        QVERIFY(!c.value().isValid());
        QCoro::waitFor(c.run<QList<int>>(answer<QList<int>>(QList<int>{1, 2})));
        QCOMPARE(int(c.status()), int(LoadStatus::success));
        QCOMPARE(c.value().toList(), (QVariantList{1, 2}));
        // A single record is never "empty", whatever it holds.
        QCoro::waitFor(c.run<QString>(answer<QString>(QString())));
        QCOMPARE(int(c.status()), int(LoadStatus::success));
    }

    // An older load answering late must not replace what the newer one showed.
    void eachLoadPassesThroughLoadingAndTheNewestRequestWins()
    {
        ProbeController c;
        QStringList seen;
        // Records the status at each change signal, so the order of the states is tested and not
        // just the last one.
        connect(&c, &BaseController::stateChanged, this, [&] { seen << toString(c.status()); });
        // Both loads start before either is awaited. The second fails after about 10 ms and sets
        // error; the first answers {1} after about 150 ms and is ignored. Were it taken, a fourth
        // entry would follow in the list.
        auto slow = c.run<QList<int>>(answer<QList<int>>(QList<int>{1}, 150));
        auto fast = c.run<QList<int>>(answer<QList<int>>(std::nullopt, 10));
        QCoro::waitFor(std::move(slow));
        QCoro::waitFor(std::move(fast));
        QCOMPARE(seen, (QStringList{"loading", "loading", "error"}));
        QCOMPARE(int(c.status()), int(LoadStatus::error));
    }

    void aLoadThatOutlivesItsControllerIsDropped()
    {
        auto *c = new ProbeController;
        // The answer comes 50 ms later, when the controller is gone. There is no value to compare:
        // the task has to finish without touching the deleted object.
        auto pending = c->run<QList<int>>(answer<QList<int>>(QList<int>{1}, 50));
        delete c;
        QCoro::waitFor(std::move(pending));
    }

    void loadStateViewShowsEachState_data()
    {
        // The extras are raw QML property assignments pasted into the view, and shown is the
        // objectName of the item that must become visible.
        QTest::addColumn<QString>("extras");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("retry");
        QTest::newRow("loading") << "" << int(LoadStatus::loading) << "loadStateLoading" << false;
        QTest::newRow("error without retry") << "" << int(LoadStatus::error) << "loadStateError" << false;
        QTest::newRow("error with retry")
            << "refreshAction: function() { root.refreshed++ }" << int(LoadStatus::error) << "loadStateError" << true;
        // The retry button comes with the default error view, so a view of one's own leaves none,
        // even with a refreshAction set.
        QTest::newRow("own error view wins over retry")
            << "refreshAction: function() {}; errorView: Component { Item { objectName: \"ownError\" } }"
            << int(LoadStatus::error) << "ownError" << false;
        QTest::newRow("empty") << "" << int(LoadStatus::empty) << "loadStateEmpty" << false;
        QTest::newRow("own empty view") << "emptyView: Component { Item { objectName: \"ownEmpty\" } }"
                                        << int(LoadStatus::empty) << "ownEmpty" << false;
        QTest::newRow("success") << "" << int(LoadStatus::success) << "content" << false;
    }
    void loadStateViewShowsEachState()
    {
        QFETCH(QString, extras);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(bool, retry);
        // Declared before the view so that it is destroyed after it; the QML bindings hold the
        // controller through the context property.
        ProbeController c;
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.rootContext()->setContextProperty(QStringLiteral("probe"), &c);
        const QString qml = QStringLiteral(
                                "import QtQuick\nimport Varuno\nItem { id: root; width: 600; height: 500; property int "
                                "refreshed: 0\n"
                                "LoadStateView { anchors.fill: parent; controller: probe; %1\n"
                                "builder: Component { Item { objectName: \"content\"; property var value } } } }")
                                .arg(extras);
        QQmlComponent component(view.engine());
        component.setData(qml.toUtf8(), QUrl());
        auto *root = qobject_cast<QQuickItem *>(component.create(view.rootContext()));
        QVERIFY2(root, qPrintable(component.errorString()));
        view.setContent(QUrl(), nullptr, root);
        view.show();
        // Set after the view is shown, so the change has to reach QML through its bindings. Only
        // success carries a value, which the builder's item must then receive.
        c.setLoadState(status == int(LoadStatus::success) ? QVariant(QStringLiteral("loaded")) : QVariant(),
                       LoadStatus(status));
        QTRY_VERIFY2(findVisible(root, shown), qPrintable(shown));
        QQuickItem *retryButton = findVisible(root, QStringLiteral("loadStateRetry"));
        QCOMPARE(retryButton != nullptr, retry);
        if (retry) {
            click(&view, retryButton);
            QCOMPARE(root->property("refreshed").toInt(), 1);
        }
        if (status == int(LoadStatus::success))
            QCOMPARE(findVisible(root, shown)->property("value").toString(), QStringLiteral("loaded"));
        // The pictures of the default views ship inside the program.
        const std::function<void(QQuickItem *)> check = [&check](QQuickItem *item) {
            // The prefix also matches class names with a generated suffix. In Qt Quick an image
            // status of 1 means ready, and the wait leaves time for loading.
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("QQuickImage")))
                QTRY_COMPARE(item->property("status").toInt(), 1);
            for (QQuickItem *child : item->childItems())
                check(child);
        };
        check(root);
    }
};

QTEST_MAIN(TestControllers)
#include "tst_controllers.moc"
