/*
 * Clicks and resizes the program's window and checks that the view, the router, the rail and the
 * play service agree. One window, built in initTestCase, serves the whole run, so init signs out,
 * empties the two recorders, restores the window size and cuts the route stack back to home before
 * each test and each data row. Router results are mostly compared straight after the action, while
 * the QML side is polled with the QTRY macros because it catches up through the event loop. The
 * play service is not reset between tests, so their declared order matters for the song shown in
 * the rail.
 */
#include "api/connectivity.h"
#include "controller/login_controller.h"
#include "controller/album_controller.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "api/base_api_provider.h"
#include "frame_test_util.h"
#include "controller/jump_bo_ext.h"
#include "main/pages.h"
#include "service/play_service.h"

#include <QJsonValue>

#include <QCoroTask>

using namespace frametest;

class TestFrameUi : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // Records the URLs the program asks to open; init empties the list, so a test finds only its
    // own.
    OpenedUrls m_opened;
    // Raised by the handler connected in initTestCase each time the sign-in dialog shows, and set
    // back to 0 by init.
    int m_signInCalls = 0;

    QQuickItem *root() { return m_view->rootObject(); }
    // Gives null when no visible item bears the name, which the back arrow test uses to prove
    // absence. Callers that dereference the result at once need the item on screen.
    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    // Positions count from 0: home, search, downloads, then the personal tab at 3.
    QQuickItem *destination(int position) { return item(QStringLiteral("railDestination_%1").arg(position)); }
    // The value is -1 while the screen shown belongs to no tab, such as an album page.
    int scaffoldTab() { return item(QStringLiteral("varunoScaffold"))->property("tab").toInt(); }
    QObject *stackView() { return root()->findChild<QObject *>(QStringLiteral("routeStack")); }
    QList<int> selectedDestinations()
    {
        // All four destinations are read instead of stopping at the first selected one, so a
        // selection left behind on another tab shows up as an extra entry.
        QList<int> out;
        for (int i = 0; i < 4; ++i) {
            if (destination(i)->property("selected").toBool())
                out << i;
        }
        return out;
    }
    // The route stack and the view agree, and the view's top page is the router's.
    bool viewFollowsRouter()
    {
        // Equal depths alone would miss a page replaced by another at the same level, so the
        // instance ids are compared too; they also tell apart two pages of one route. The null
        // test on top must come before its property is read.
        QObject *top = stackView()->property("currentItem").value<QObject *>();
        return stackView()->property("depth").toInt() == services().router()->depth() && top
            && top->property("instanceId").toString() == services().router()->stack().last().instanceId;
    }

private Q_SLOTS:
    void initTestCase()
    {
        failOnQmlErrors();
        // Set before the stores and the window are made, so that whatever reads it while starting
        // up already finds it.
        qputenv("VARUNO_AUDIO_OUTPUT", "null");
        prepareStores();
        m_opened.install();
        // The sign-in dialog is only counted: it closes at once, nobody signed in.
        LoginDialog *login = services().loginDialog();
        // shownChanged fires on closing as well, so the early return keeps one sign-in request
        // from counting twice.
        connect(login, &LoginDialog::shownChanged, this, [this, login] {
            if (!login->shown())
                return;
            ++m_signInCalls;
            // The zero timer runs only once control is back in the event loop, so the dialog is
            // not closed from inside its own change signal.
            QTimer::singleShot(0, login, &LoginDialog::close);
        });
        signOutQuietly();
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(root());
        QTRY_VERIFY(viewFollowsRouter());
    }

    // The predicate handed to offAll refuses every page, so none is kept and the stack has depth 1
    // afterwards. Tests build on that number: an album on top makes 2, a tab click after it 3.
    void init()
    {
        failOnQmlErrors();
        signOutQuietly();
        m_signInCalls = 0;
        m_opened.urls.clear();
        // Needed because windowShapeDecidesBarAndRailScrolling leaves the window at the size of
        // its last row.
        m_view->resize(App::windowWidth, App::windowHeight);
        // Back to the home tab alone.
        QCoro::waitFor(
            services().pages()->offAll(VarunoPage::tabHome, [](int, const Router::Opened &) { return false; }));
        QTRY_VERIFY(viewFollowsRouter());
    }

    void tabClicksPushRoutesAndSelectTheirDestination_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("route");
        QTest::newRow("search") << 1 << "/tab/search";
        QTest::newRow("downloads") << 2 << "/tab/download";
        // init has already opened home, so this row clicks the selected tab and still expects the
        // depth to go from 1 to 2.
        QTest::newRow("home again") << 0 << "/tab/home";
    }
    void tabClicksPushRoutesAndSelectTheirDestination()
    {
        QFETCH(int, position);
        QFETCH(QString, route);
        const int depth = services().router()->depth();
        click(m_view.get(), destination(position));
        // Compared without retrying: the router must have moved by the time click() returns, and
        // only the view is given time to follow.
        QCOMPARE(services().router()->currentRoute(), route);
        // A new route every time, even for the tab already shown.
        QCOMPARE(services().router()->depth(), depth + 1);
        QTRY_VERIFY(viewFollowsRouter());
        QTRY_COMPARE(scaffoldTab(), position);
        QCOMPARE(selectedDestinations(), QList<int>{position});
    }

    void personalTabSignedOutAsksForSignInAndOpensNothing()
    {
        // Starting from search instead of home lets the later checks tell staying put from falling
        // back to the home tab.
        click(m_view.get(), destination(1));
        QTRY_COMPARE(selectedDestinations(), QList<int>{1});
        const int depth = services().router()->depth();
        click(m_view.get(), destination(3));
        QTRY_COMPARE(m_signInCalls, 1);
        // Nothing to wait for: the point is that no page opens after the sign-in request.
        QTest::qWait(50);
        QCOMPARE(services().router()->depth(), depth);
        QCOMPARE(services().router()->currentRoute(), QStringLiteral("/tab/search"));
        QCOMPARE(selectedDestinations(), QList<int>{1});
    }

    void personalTabShowsTheUsersPictureWhenSignedIn()
    {
        // One of the two is hidden at any time, so they are fetched with findAll, which is not
        // limited to visible items. value(0) yields null for an empty list, and the check below
        // catches that.
        QQuickItem *avatar = findAll(destination(3), QStringLiteral("destinationAvatar")).value(0);
        QQuickItem *glyph = findAll(destination(3), QStringLiteral("destinationGlyph")).value(0);
        QVERIFY(avatar && glyph);
        QVERIFY(glyph->isVisible() && !avatar->isVisible());
        signIn(QStringLiteral("42"), services().config()->placeholderCover());
        QVERIFY(avatar->isVisible() && !glyph->isVisible());
        click(m_view.get(), destination(3));
        QCOMPARE(m_signInCalls, 0);
        QCOMPARE(services().router()->currentRoute(), QStringLiteral("/tab/me"));
        QTRY_COMPARE(selectedDestinations(), QList<int>{3});
        signOutQuietly();
        // The same two pointers are read after signing out, so the rail has to switch them in
        // place and not rebuild them.
        QVERIFY(glyph->isVisible() && !avatar->isVisible());
    }

    void screensWithoutTabSelectNothingButTheRailStillWorks()
    {
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), QStringLiteral("5")}}));
        QTRY_VERIFY(viewFollowsRouter());
        QTRY_COMPARE(scaffoldTab(), -1);
        QCOMPARE(selectedDestinations(), QList<int>());
        click(m_view.get(), destination(0));
        QCOMPARE(services().router()->currentRoute(), QStringLiteral("/tab/home"));
        // Home from init, the album, and a second home pushed by the click.
        QCOMPARE(services().router()->depth(), 3);
    }

    void backArrowClosesTheUpperAlbumAndKeepsTheLowerOne()
    {
        QVERIFY(!item(QStringLiteral("appBarBack")));
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), QStringLiteral("5")}}));
        // Album controllers are looked up by album id. QPointer turns null when its object is
        // destroyed, which is how the test sees which controller outlived the click.
        QPointer<AlbumController> lower = services().registry()->find<AlbumController>(QStringLiteral("5"));
        // A mark on the lower controller: finding "five" again after going back proves that its
        // state was kept and not loaded anew.
        lower->setLoadState(QStringLiteral("five"), LoadStatus::success);
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), QStringLiteral("7")}}));
        QPointer<AlbumController> upper = services().registry()->find<AlbumController>(QStringLiteral("7"));
        QVERIFY(lower && upper && lower != upper);
        QTRY_VERIFY(viewFollowsRouter());
        QTRY_VERIFY(item(QStringLiteral("appBarBack")));
        click(m_view.get(), item(QStringLiteral("appBarBack")));
        QCOMPARE(services().router()->depth(), 2);
        QTRY_VERIFY(viewFollowsRouter());
        // Polled, since the controller may go a little later than the route that owned it.
        QTRY_VERIFY(upper.isNull());
        QVERIFY(lower);
        QCOMPARE(lower->value().toString(), QStringLiteral("five"));
        QCOMPARE(services().router()->currentParams().value(QStringLiteral("id")).toString(), QStringLiteral("5"));
    }

    void jumpWithSeveralFieldsOpensThemInOrder()
    {
        JumpBo target;
        target.newsong = QStringLiteral("1");
        target.groupid = QStringLiteral("4");
        target.albumid = QStringLiteral("5");
        // Each filled field opens a page of its own, so three fields on top of home give four
        // routes. The stack is read right after the call, so all of them must be pushed before
        // jump returns.
        services().jumps()->jump(target);
        QStringList routes;
        for (const auto &o : services().router()->stack())
            routes << o.route;
        QCOMPARE(routes, (QStringList{"/tab/home", "/new/song", "/albums", "/album"}));
        QTRY_VERIFY(viewFollowsRouter());
        QObject *top = stackView()->property("currentItem").value<QObject *>();
        QCOMPARE(top->property("route").toString(), QStringLiteral("/album"));
    }

    void helpButtonOpensTheHelpPage()
    {
        click(m_view.get(), item(QStringLiteral("appBarHelp")));
        // Comparing the whole list also proves that one click opens the page only once.
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl(services().config()->helpPageUrl())});
    }

    void railShowsThePlaceholderSongBeforeAnythingPlayed()
    {
        // Must run before railFollowsTheCurrentSong: Qt Test runs slots in declared order, and a
        // song set there would still be current here.
        QCOMPARE(item(QStringLiteral("railSongName"))->property("text").toString(),
                 Strings::get(QStringLiteral("empty_content")));
        QCOMPARE(item(QStringLiteral("railSingerName"))->property("text").toString(),
                 Strings::get(QStringLiteral("select_content_to_listen")));
    }

    // A name that changes after the rail was built, here to a longer one, still gets its
    // full column inside the rail.
    void railFollowsTheCurrentSong()
    {
        SongBo song;
        song.id = QStringLiteral("r1");
        song.ids = QJsonValue(1);
        song.name = Strings::get(QStringLiteral("listen_next"));
        song.sn = Strings::get(QStringLiteral("more"));
        // These tests run without the service: the song is taken as if it were in reach.
        frametest::services().connectivity()->reportReached();
        frametest::services().play()->setList({song}, song.id);
        QQuickItem *name = item(QStringLiteral("railSongName"));
        QTRY_COMPARE(name->property("text").toString(), song.name);
        QTRY_VERIFY(name->width() > 10);
        QVERIFY(name->height() > 10);
        QQuickItem *rail = item(QStringLiteral("rail"));
        // Mapped into the rail's own coordinates so that both rectangles share one system;
        // contains() holds only if the whole name column fits.
        const QRectF inRail = name->mapRectToItem(rail, QRectF(0, 0, name->width(), name->height()));
        QVERIFY(QRectF(0, 0, rail->width(), rail->height()).contains(inRail));
    }

    void windowShapeDecidesBarAndRailScrolling_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("barShown");
        QTest::addColumn<bool>("railScrolls");
        // The bar needs a window wider than tall: 880 by 670 has it, 700 by 700 does not.
        // Scrolling depends on height: 300 needs it, 670 does not.
        QTest::newRow("the first window") << QSize(880, 670) << true << false;
        QTest::newRow("square") << QSize(700, 700) << false << false;
        QTest::newRow("taller than wide") << QSize(600, 900) << false << false;
        QTest::newRow("short") << QSize(880, 300) << true << true;
    }
    void windowShapeDecidesBarAndRailScrolling()
    {
        QFETCH(QSize, size);
        QFETCH(bool, barShown);
        QFETCH(bool, railScrolls);
        m_view->resize(size);
        // The layout follows the resize later, so nothing below may be measured before the root
        // item has the new size.
        QTRY_COMPARE(root()->size().toSize(), size);
        // Two rows hide the bar, so a search for visible items would not find it.
        QQuickItem *bar = findAll(root(), QStringLiteral("playingBar")).value(0);
        QCOMPARE(bar->isVisible(), barShown);
        // A hidden bar must give up its height as well, or it would leave an empty strip.
        QCOMPARE(bar->height() > 0, barShown);
        QQuickItem *flick = item(QStringLiteral("railFlickable"));
        QCOMPARE(flick->property("interactive").toBool(), railScrolls);
        // Nothing of the rail is cut off: the song stays reachable below the destinations.
        QQuickItem *song = item(QStringLiteral("railSong"));
        QQuickItem *last = destination(3);
        // Both points are mapped into the flickable, so scrolling shifts them alike; the song has
        // to start at or below the lower edge of the last destination.
        QVERIFY(song->mapToItem(flick, QPointF(0, 0)).y() >= last->mapToItem(flick, QPointF(0, last->height())).y());
    }

    void doubleClickOnTheTitleStripMaximisesAndRestores()
    {
        QQuickItem *strip = findAll(root(), QStringLiteral("titleDragArea")).value(0);
        QVERIFY(strip && strip->isVisible());
        // A point of the strip where no button lies: the middle of the title bar's top.
        const QPoint p = strip->mapToScene(QPointF(strip->width() / 2, 10)).toPoint();
        QTest::mouseDClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, p);
        // Window states are flags that can be combined, so the maximised bit is masked out and not
        // compared for equality.
        QTRY_VERIFY(m_view->windowStates() & Qt::WindowMaximized);
        QTest::mouseDClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, p);
        QTRY_VERIFY(!(m_view->windowStates() & Qt::WindowMaximized));
    }
};

QTEST_MAIN(TestFrameUi)
#include "tst_frame_ui.moc"
