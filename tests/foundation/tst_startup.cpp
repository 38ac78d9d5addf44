/*
 * Starts the real application once and checks its start-up order, its window, sign-out and the
 * opening of links. The tests share one window, plugin registry and App and depend on running in
 * the order they are declared: plugins are registered first, entry() then builds the App and shows
 * the window, and the later tests use that running program. A slot connected before any of this
 * records what existed when the window first appeared. The table of drawing back ends stands apart
 * and only feeds made-up facts to SceneBackend::decide().
 */
#include "main/app.h"
#include "platform/plugin_registry.h"
#include "platform/scene_backend.h"
#include "main/router.h"
#include "runner/runner_setup.h"
#include "session/shared_util.h"
#include "session/user_util.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
    QQuickView *m_window = nullptr;
    // The App's configuration holds a pointer to this registry, so it has to outlive the App.
    // Members are destroyed in reverse order, which makes this position above m_app matter.
    PluginRegistry m_plugins;
    std::unique_ptr<App> m_app;
    bool m_rootExistedWhenShown = false;
    QStringList m_traceWhenShown;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the application is configured, so that paths looked up from here on lead to
        // the test folders.
        QStandardPaths::setTestModeEnabled(true);
        RunnerSetup::configureApplication(*qGuiApp);
        m_window = RunnerSetup::createMainWindow();
        connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
            // Only the first appearance is recorded; once the trace is filled, later hiding and
            // showing changes nothing. m_app is set by then, because the window stays hidden until
            // entry() runs.
            if (visible && m_traceWhenShown.isEmpty()) {
                m_rootExistedWhenShown = m_window->rootObject() != nullptr;
                m_traceWhenShown = m_app->startupTrace();
            }
        });
    }

    void cleanupTestCase()
    {
        // The window goes before the App because its QML scene works with the App's services.
        delete m_window;
        m_app.reset();
    }

    // The scene is drawn in software where OpenGL could only be drawn by the processor; the
    // environment's own choice always wins.
    void sceneRendererFollowsTheMachine_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<QByteArrayList>("extensions");
        QTest::addColumn<bool>("software");
        const QByteArrayList none;
        const QByteArrayList glxOnly{"GLX"};
        // On X, GLX alone is not enough for drawing by the graphics hardware. One of DRI2, DRI3 or
        // NV-GLX must be there too, as the next rows show.
        QTest::newRow("X without direct rendering") << "xcb" << none << glxOnly << true;
        QTest::newRow("X without OpenGL") << "xcb" << none << none << true;
        QTest::newRow("X with DRI3") << "xcb" << none << QByteArrayList{"GLX", "DRI3"} << false;
        QTest::newRow("X with DRI2 only") << "xcb" << none << QByteArrayList{"GLX", "DRI2"} << false;
        QTest::newRow("NVIDIA's driver") << "xcb" << none << QByteArrayList{"GLX", "NV-GLX"} << false;
        QTest::newRow("Mesa told to draw in software")
            << "xcb" << QByteArrayList{"LIBGL_ALWAYS_SOFTWARE=1"} << QByteArrayList{"GLX", "DRI3"} << true;
        // The variable's value counts, not its presence: 0 leaves the hardware in use and 1 forces
        // software even with DRI3.
        QTest::newRow("software told off")
            << "xcb" << QByteArrayList{"LIBGL_ALWAYS_SOFTWARE=0"} << QByteArrayList{"GLX", "DRI3"} << false;
        QTest::newRow("llvmpipe asked for") << "wayland" << QByteArrayList{"GALLIUM_DRIVER=llvmpipe"} << none << true;
        // The X extensions say nothing on Wayland, so their absence does not lead to software
        // drawing there.
        QTest::newRow("Wayland") << "wayland" << none << none << false;
        QTest::newRow("the user's backend wins") << "xcb" << QByteArrayList{"QT_QUICK_BACKEND=rhi"} << glxOnly << false;
        // An explicit graphics API outranks both the missing direct rendering and the request for
        // software, each of which would choose software alone.
        QTest::newRow("the user's graphics API wins")
            << "xcb" << QByteArrayList{"QSG_RHI_BACKEND=opengl", "LIBGL_ALWAYS_SOFTWARE=1"} << glxOnly << false;
    }
    void sceneRendererFollowsTheMachine()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArrayList, environment);
        QFETCH(QByteArrayList, extensions);
        QFETCH(bool, software);
        SceneBackend::Facts facts;
        facts.platform = platform;
        for (const QByteArray &pair : environment) {
            // Splits at the first equals sign, so "GALLIUM_DRIVER=llvmpipe" gives that name and
            // the value "llvmpipe". Variables a row leaves out keep the default in the facts.
            const QByteArray name = pair.left(pair.indexOf('=')), value = pair.mid(pair.indexOf('=') + 1);
            if (name == "QT_QUICK_BACKEND")
                facts.quickBackend = value;
            else if (name == "QSG_RHI_BACKEND")
                facts.rhiBackend = value;
            else if (name == "LIBGL_ALWAYS_SOFTWARE")
                facts.alwaysSoftware = value;
            else if (name == "GALLIUM_DRIVER")
                facts.galliumDriver = value;
        }
        facts.glx = extensions.contains("GLX");
        facts.dri2 = extensions.contains("DRI2");
        facts.dri3 = extensions.contains("DRI3");
        facts.nvidiaGlx = extensions.contains("NV-GLX");
        // The rows do not tell the other choices apart; anything but software counts as false.
        QCOMPARE(SceneBackend::decide(facts) == SceneBackend::Choice::software, software);
    }

    void pluginsRegisterInTheirFixedOrder()
    {
        // Fills the registry that the next test passes to the App, and must leave the window
        // hidden, since showing it is the last step of start-up.
        const QStringList names = RunnerSetup::registerPlugins(m_plugins, m_window);
        QCOMPARE(names,
                 (QStringList{"media_session", "window_frame", "package_info", "path_provider", "sqlite", "url_opener",
                              "credential_store"}));
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_window->flags().testFlag(Qt::FramelessWindowHint));
    }

    void entryRunsTheStepsInOrderAndShowsTheWindowLast()
    {
        ServicesConfig config;
        config.plugins = &m_plugins;
        m_app = std::make_unique<App>(m_window, config);
        QCoro::waitFor(m_app->entry());
        // The window may appear after entry() has finished, so visibility is awaited separately
        // before the trace is compared.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), 20000);
        const QStringList expected{"binding",  "objectDatabase", "mediaSession",  "keyValueStore", "services",
                                   "rootView", "dictionary",     "waitForWindow", "windowShown"};
        QCOMPARE(m_app->startupTrace(), expected);
        // Shown only from the window-ready callback, after the root object existed.
        QVERIFY(m_rootExistedWhenShown);
        // The step is already in the trace when the window reports itself visible, so it is noted
        // no later than the showing.
        QCOMPARE(m_traceWhenShown.last(), QStringLiteral("windowShown"));
        QVERIFY(QFileInfo(m_app->services().settings()->filePath()).isAbsolute());
    }

    void windowHasItsSizeTitleAndRoot()
    {
        QCOMPARE(m_window->size(), QSize(880, 670));
        QCOMPARE(m_window->minimumSize(), QSize(880, 670));
        QCOMPARE(m_window->title(), QStringLiteral("Varuno"));
        const QRect avail = m_window->screen()->availableGeometry();
        // Halving the centres lets a rounding difference of one pixel pass within a pair: 960 and
        // 961 both give 480.
        QCOMPARE(m_window->geometry().center().x() / 2, avail.center().x() / 2);
        QCOMPARE(m_window->geometry().center().y() / 2, avail.center().y() / 2);
        QVERIFY(m_window->rootObject());
        QCOMPARE(m_window->rootObject()->objectName(), QStringLiteral("myApp"));
        QCOMPARE(QLocale().language(), QLocale::Mongolian);
        QCOMPARE(QLocale().territory(), QLocale::China);
        QCOMPARE(m_app->services().router()->currentRoute(), QStringLiteral("/tab/home"));
        // The route is current before its page has necessarily been built, so the home page item
        // is awaited.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->rootObject()->findChild<QQuickItem *>(QStringLiteral("homePage")), 20000);
    }

    void signOutReturnsToAFreshHomeAboveTheFirstRoute()
    {
        auto *router = m_app->services().router();
        // Instance ids tell apart pages of the same route; three home pages would look alike by
        // name.
        const QString first = router->stack().first().instanceId;
        router->push(QStringLiteral("/tab/home"));
        router->push(QStringLiteral("/tab/home"));
        QCOMPARE(router->depth(), 3);
        const QString top = router->stack().last().instanceId;
        m_app->services().user()->login(QStringLiteral("9"), QString(), QStringLiteral("t"));
        QCoro::waitFor(m_app->services().user()->logout());
        // Of the three pages only the first stays, and one new home page goes on top, which makes
        // 2. The changed id shows that the upper page was not reused.
        QCOMPARE(router->depth(), 2);
        QCOMPARE(router->stack().first().instanceId, first);
        QVERIFY(router->stack().last().instanceId != top);
        auto *stackView = m_window->rootObject()->findChild<QObject *>(QStringLiteral("routeStack"));
        QVERIFY(stackView);
        // The visible stack follows the router with a delay, so its depth is polled while the
        // router's is checked at once.
        QTRY_COMPARE(stackView->property("depth").toInt(), 2);
        QVERIFY(!m_app->services().user()->isLogin());
    }

    // Callers may send many links in one call and many calls at once: one screen opens, the
    // last valid link's, and a megabyte link is refused before it is read.
    void aFloodOfLinksOpensOneScreen()
    {
        auto *router = m_app->services().router();
        const int before = router->depth();
        QStringList many;
        for (int i = 0; i < 1000; ++i)
            many << QStringLiteral("varuno:/album?id=%1").arg(i);
        m_app->activate(many);
        // Each call pairs a valid link with a string of 1 << 20, or 1,048,576, characters. The
        // long one comes last, so the valid link before it must be chosen, and the last call
        // leaves id 99.
        for (int i = 0; i < 100; ++i)
            m_app->activate({QStringLiteral("varuno:/singer?id=%1").arg(i), QString(1 << 20, u'x')});
        // activate() queues its work, so the new screen is awaited. All 101 calls together add one
        // page.
        QTRY_COMPARE(router->depth(), before + 1);
        QCOMPARE(router->currentRoute(), QStringLiteral("/singer"));
        QCOMPARE(router->currentParams().value(QStringLiteral("id")).toString(), QStringLiteral("99"));
        // Whatever was queued has run: no further screen follows.
        QCoreApplication::sendPostedEvents();
        // A second screen could still be waiting in the queue and would go unnoticed if the depth
        // were compared only once.
        QCoreApplication::processEvents();
        QCOMPARE(router->depth(), before + 1);
    }
};

// A GUI application is needed here, since the tests create a real window and configure qGuiApp.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
