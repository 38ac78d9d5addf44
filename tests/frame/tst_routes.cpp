/*
 * Checks navigation from the services' side: the route table, the controllers that routes create
 * and close, the sign-in gate, command-line links and jump targets. The slots share one set of
 * services, and init() brings it back to a signed-out user with a single home page before every
 * row, which is why depths are counted from one. Nothing waits for a person: a handler on the
 * sign-in dialog answers it, and m_opened collects the web addresses that would be opened. Closed
 * controllers are deleted through posted events, so tests send those events before looking at
 * their guarded pointers.
 */
#include "controller/login_controller.h"
#include "main/app_link.h"
#include "controller/album_controller.h"
#include "controller/albums_controller.h"
#include "api/base_api_provider.h"
#include "frame_test_util.h"
#include "controller/home_controller.h"
#include "controller/jump_bo_ext.h"
#include "controller/me_controller.h"
#include "controller/navigation.h"
#include "main/pages.h"
#include "service/play_service.h"
#include "controller/singer_controller.h"
#include "controller/vip_song_controller.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonObject>
#include <algorithm>

using namespace frametest;

namespace {
// One opened page reduced to what the tests compare. The id is empty when the page was opened
// without one.
struct Pushed
{
    QString route;
    QString id;
};
// Lists the pages from the given depth upwards, lowest first. A depth noted before an action is
// also the index of the first page that action adds: with depth 1 and two pushes, the entries at 1
// and 2 are returned.
QList<Pushed> stackAbove(int depth)
{
    QList<Pushed> out;
    const auto &stack = services().router()->stack();
    for (int i = depth; i < stack.size(); ++i)
        out << Pushed{stack[i].route, stack[i].params.value(QStringLiteral("id")).toString()};
    return out;
}
// Writes the pages as one line that is easy to compare and to read in a failure, such as "/singers
// /singer#3". The number sign appears when there is an id.
QString describe(const QList<Pushed> &list)
{
    QStringList parts;
    for (const Pushed &p : list)
        parts << (p.id.isEmpty() ? p.route : p.route + QLatin1Char('#') + p.id);
    return parts.join(QLatin1Char(' '));
}
}

class TestRoutes : public QObject
{
    Q_OBJECT
    OpenedUrls m_opened;
    // How often the sign-in dialog has been shown since init(), which tells whether the gate asked
    // at all.
    int m_signInCalls = 0;
    QString m_signInAs; // whom the sign-in hook signs in, empty for nobody

private Q_SLOTS:
    void initTestCase()
    {
        prepareStores();
        frametest::services().downloads();
        m_opened.install();
        // The sign-in dialog answers at once: it signs in whom the test names, then closes.
        LoginDialog *login = services().loginDialog();
        connect(login, &LoginDialog::shownChanged, this, [this, login] {
            // The signal also fires when the dialog hides, including through the close() below.
            // Leaving early then keeps one request from being counted twice or closed again.
            if (!login->shown())
                return;
            ++m_signInCalls;
            if (!m_signInAs.isEmpty())
                signIn(m_signInAs);
            // Closing comes after signing in, so whoever is told of the closing already finds the
            // user signed in.
            login->close();
        });
    }

    void init()
    {
        signOutQuietly();
        resetRoutes();
        services().router()->start();
        // The records are emptied last, so that nothing caused by signing out or restarting the
        // router is counted against the test that follows.
        m_opened.urls.clear();
        m_signInCalls = 0;
        m_signInAs.clear();
    }

    void routeTableInItsOrderWithTextForms()
    {
        const QStringList expected{"/tab/home", "/tab/search", "/tab/download", "/tab/me",  "/new/song",
                                   "/vip",      "/vip/song",   "/vip/buy/list", "/singers", "/singer",
                                   "/albums",   "/album",      "/scan/help"};
        QStringList installed;
        for (const auto &r : services().router()->routes()) {
            installed << r.route;
            QVERIFY2(r.page.isValid(), qPrintable(r.route));
        }
        QCOMPARE(installed, expected);
        for (int i = 0; i < expected.size(); ++i) {
            const auto page = pageOfRoute(expected[i]);
            QVERIFY(page);
            // A route's place in the table must equal the number of its enum value: "/tab/me" is 3
            // and "/scan/help" is 12. Inserting a page in one of them without the other fails
            // here.
            QCOMPARE(int(*page), i);
            QCOMPARE(routeOf(*page), expected[i]);
        }
        QCOMPARE(toString(VarunoPage::vipBuyList), QStringLiteral("VarunoPage.vipBuyList"));
        QCOMPARE(toString(VarunoPage::tabHome), QStringLiteral("VarunoPage.tabHome"));
        // An unknown route gives no page instead of falling back to one.
        QVERIFY(!pageOfRoute(QStringLiteral("/nowhere")));
        QCOMPARE(Pages::needLogin(), QStringList{QStringLiteral("/tab/me")});
    }

    void tabsOrderByPositionAndRoute()
    {
        // Deliberately out of order, so that the sort has work to do.
        QList<VarunoTab> tabs{VarunoTab::me, VarunoTab::home, VarunoTab::download, VarunoTab::search};
        std::sort(tabs.begin(), tabs.end(), tabLess);
        QStringList sorted;
        for (VarunoTab t : tabs)
            sorted << toString(t);
        QCOMPARE(sorted, (QStringList{"VarunoTab.home", "VarunoTab.search", "VarunoTab.download", "VarunoTab.me"}));
        // The key puts the tab's position before its route, so comparing keys as text orders the
        // tabs by position first.
        QCOMPARE(sortKey(VarunoTab::home), QStringLiteral("0-/tab/home"));
        QCOMPARE(toString(VarunoTab::download), QStringLiteral("VarunoTab.download"));
        QCOMPARE(routeOf(pageOf(VarunoTab::me)), QStringLiteral("/tab/me"));
        QVERIFY(tabAtPosition(2) == VarunoTab::download);
        // There are four tabs, at positions 0 to 3, so 4 and -1 lie just outside and give no tab.
        // The reverse lookup marks a route that is not a tab with -1.
        QVERIFY(!tabAtPosition(4));
        QVERIFY(!tabAtPosition(-1));
        QCOMPARE(services().navigation()->tabOfRoute(QStringLiteral("/tab/search")), 1);
        QCOMPARE(services().navigation()->tabOfRoute(QStringLiteral("/album")), -1);
    }

    void bindingsRegisterControllersUnderTheirTags_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("tag");
        QTest::newRow("home, untagged") << "/tab/home"
                                        << ""
                                        << "HomeController"
                                        << "";
        QTest::newRow("search, untagged") << "/tab/search"
                                          << ""
                                          << "SearchController"
                                          << "";
        QTest::newRow("new songs") << "/new/song"
                                   << ""
                                   << "NewSongsController"
                                   << "";
        QTest::newRow("singers") << "/singers"
                                 << ""
                                 << "SingersController"
                                 << "";
        QTest::newRow("purchases") << "/vip/buy/list"
                                   << ""
                                   << "VipBuyListController"
                                   << "";
        QTest::newRow("singer by id") << "/singer"
                                      << "3"
                                      << "SingerController"
                                      << "3";
        QTest::newRow("album group by id") << "/albums"
                                           << "4"
                                           << "AlbumsController"
                                           << "4";
        QTest::newRow("album by id") << "/album"
                                     << "5"
                                     << "AlbumController"
                                     << "5";
        QTest::newRow("package by id") << "/vip/song"
                                       << "6"
                                       << "VipSongController"
                                       << "6";
        // The same page as in the row above must also open without an id, and still get its
        // controller.
        QTest::newRow("package without id") << "/vip/song"
                                            << ""
                                            << "VipSongController"
                                            << "";
    }
    void bindingsRegisterControllersUnderTheirTags()
    {
        QFETCH(QString, route);
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QString, tag);
        // The first route is a home tab; the one under test goes above it.
        resetRoutes();
        services().router()->push(QStringLiteral("/tab/download"));
        QVariantMap params;
        // Without an id the key is left out altogether instead of being passed as an empty string.
        if (!id.isEmpty())
            params.insert(QStringLiteral("id"), id);
        QVERIFY(services().router()->push(route, params));
        // The route hands its page the controller it made.
        QPointer<BaseController> c = qobject_cast<BaseController *>(
            services().router()->stack().last().controller.data());
        QVERIFY(c);
        QCOMPARE(QString::fromLatin1(c->metaObject()->className()), type);
        QVERIFY(c->isStarted());
        if (!tag.isEmpty())
            QCOMPARE(c->property("id").toString(), tag);
        services().router()->pop();
        // Popping closes the controller at once, but the object lives until its deferred deletion
        // is handled. The slot does not return to an event loop in between, so that event is sent
        // by hand.
        QVERIFY(c->isClosed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c.isNull());
    }

    void twoAlbumsKeepTwoControllers()
    {
        auto *router = services().router();
        router->push(QStringLiteral("/album"), {{QStringLiteral("id"), QStringLiteral("5")}});
        QPointer<AlbumController> lower = services().registry()->find<AlbumController>(QStringLiteral("5"));
        QVERIFY(lower);
        // Gives the lower album a value of its own, so that the end of the test can show its state
        // survived the upper page opening and closing, and not just that some controller exists.
        lower->setLoadState(QStringLiteral("album five"), LoadStatus::success);
        router->push(QStringLiteral("/album"), {{QStringLiteral("id"), QStringLiteral("7")}});
        QPointer<AlbumController> upper = services().registry()->find<AlbumController>(QStringLiteral("7"));
        QVERIFY(upper);
        QVERIFY(upper != lower);
        router->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(upper.isNull());
        QVERIFY(lower);
        QVERIFY(!lower->isClosed());
        QCOMPARE(lower->value().toString(), QStringLiteral("album five"));
        // The controller is also reachable through controllers(), which must give the same object
        // as the registry.
        QCOMPARE(services().controllers()->find<AlbumController>(QStringLiteral("5")), lower.data());
    }

    void theSameAlbumTwiceSharesItsController()
    {
        auto *router = services().router();
        router->push(QStringLiteral("/album"), {{QStringLiteral("id"), QStringLiteral("5")}});
        QPointer<AlbumController> first = services().registry()->find<AlbumController>(QStringLiteral("5"));
        // Type and tag are the same as for the page below, so this push reuses the controller
        // found under "5" and creates no second one.
        router->push(QStringLiteral("/album"), {{QStringLiteral("id"), QStringLiteral("5")}});
        QCOMPARE(services().registry()->find<AlbumController>(QStringLiteral("5")), first.data());
        // Closing the upper page leaves the controller to the lower one that made it.
        router->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first);
        QVERIFY(!first->isClosed());
    }

    void personalTabNeedsSignIn_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("hookSignsIn");
        QTest::addColumn<int>("hookCalls");
        QTest::addColumn<bool>("opened");
        // In this row the dialog appears once and closes with nobody signed in, so navigation has
        // to stop there. The next row differs in the answer alone and opens the page.
        QTest::newRow("signed out, stays out") << false << "" << 1 << false;
        QTest::newRow("signed out, signs in") << false << "42" << 1 << true;
        QTest::newRow("already signed in") << true << "" << 0 << true;
    }
    void personalTabNeedsSignIn()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, hookSignsIn);
        QFETCH(int, hookCalls);
        QFETCH(bool, opened);
        if (signedIn)
            signIn(QStringLiteral("9"));
        m_signInAs = hookSignsIn;
        const int depth = services().router()->depth();
        // Runs an event loop until the navigation has finished, with the time spent at the sign-in
        // dialog included, so the checks below see the final state.
        QCoro::waitFor(services().pages()->to(VarunoPage::tabMe));
        QCOMPARE(m_signInCalls, hookCalls);
        // From the home page at depth 1, a refused sign-in leaves 1 and an accepted one gives 2.
        QCOMPARE(services().router()->depth(), depth + (opened ? 1 : 0));
        QCOMPARE(services().router()->currentRoute(), opened ? QStringLiteral("/tab/me") : QStringLiteral("/tab/home"));
        // The gate stands before the page's controller is made: after a refusal none may be
        // registered.
        QCOMPARE(services().registry()->isRegistered<MeController>(), opened);
    }

    void otherRoutesOpenSignedOut()
    {
        QCoro::waitFor(services().pages()->to(VarunoPage::singer, {{QStringLiteral("id"), QStringLiteral("3")}}));
        QCOMPARE(m_signInCalls, 0);
        QCOMPARE(services().router()->currentRoute(), QStringLiteral("/singer"));
    }

    // A link from the command line opens its screen like any navigation, sign-in gate included.
    void linksOpenTheirScreen()
    {
        QString why;
        // The path of the link becomes the route and its query the parameters, here "/album" with
        // id 12. When parsing fails, why holds the text shown in the failure message.
        const auto album = AppLink::parse(QStringLiteral("varuno:/album?id=12"), &why);
        QVERIFY2(album, qPrintable(why));
        App::openLink(&services(), *album);
        // Opening a link gives nothing to wait on here, so the current route is polled.
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/album"));
        QCOMPARE(services().router()->currentParams().value(QStringLiteral("id")).toString(), QStringLiteral("12"));
        QVERIFY(services().registry()->isRegistered<AlbumController>(QStringLiteral("12")));

        const int depth = services().router()->depth();
        const int calls = m_signInCalls;
        m_signInAs.clear();
        App::openLink(&services(), *AppLink::parse(QStringLiteral("varuno:/tab/me"), &why));
        // Waits for the dialog to have been shown before comparing depths. An unchanged depth
        // alone would also hold if the link had not been handled yet.
        QTRY_COMPARE(m_signInCalls, calls + 1);
        QCOMPARE(services().router()->depth(), depth);
    }

    void offAllKeepsRoutesFromWhereThePredicateHolds()
    {
        auto *router = services().router();
        router->push(QStringLiteral("/album"), {{QStringLiteral("id"), QStringLiteral("1")}});
        router->push(QStringLiteral("/singer"), {{QStringLiteral("id"), QStringLiteral("2")}});
        const QString first = router->stack().first().instanceId;
        QPointer<AlbumController> album = services().registry()->find<AlbumController>(QStringLiteral("1"));
        // The stack is home, album 1, singer 2, and the predicate accepts index 0 alone. The two
        // upper pages go, the bottom one stays with its instance id, and a new home page is put on
        // top, which makes the depth 2.
        QCoro::waitFor(services().pages()->offAll(VarunoPage::tabHome,
                                                  [](int index, const Router::Opened &) { return index == 0; }));
        QCOMPARE(router->depth(), 2);
        QCOMPARE(router->stack().first().instanceId, first);
        QCOMPARE(router->currentRoute(), QStringLiteral("/tab/home"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(album.isNull());
    }

    void signOutNavigatesHomeFirst()
    {
        auto *router = services().router();
        signIn(QStringLiteral("42"));
        router->push(QStringLiteral("/tab/me"));
        bool signedInWhenNavigated = false;
        // Connected after the push above, and for one signal, so it records the sign-in state at
        // the first stack change that logout makes. A later change, when the user may already be
        // signed out, cannot overwrite it.
        connect(
            router, &Router::stackChanged, this, [&] { signedInWhenNavigated = services().user()->isLogin(); },
            Qt::SingleShotConnection);
        QCoro::waitFor(services().user()->logout());
        QVERIFY(signedInWhenNavigated);
        // The depth is two as before, but a home page is now on top in place of the personal one.
        QCOMPARE(router->depth(), 2);
        QCOMPARE(router->currentRoute(), QStringLiteral("/tab/home"));
        QVERIFY(!services().user()->isLogin());
    }

    void jumpFollowsEverySetFieldInOrder_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("signedInAs");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<QStringList>("opened");
        const QString web = QStringLiteral("https://example.org/page");
        // The order comes from the jump itself, not from the map, which sorts by key and would put
        // albumid first. Expected is new songs first and the album last, so the album is the page
        // the user sees.
        QTest::newRow("all navigation fields, last on top")
            << QVariantMap{{"newsong", "1"},  {"vip", "1"},     {"singer", "1"},
                           {"singerid", "3"}, {"groupid", "4"}, {"albumid", "5"}}
            << ""
            << "/new/song /vip /singers /singer#3 /albums#4 /album#5" << QStringList();
        QTest::newRow("album and web page") << QVariantMap{{"albumid", "5"}, {"weburl", web}} << ""
                                            << "/album#5" << QStringList{web};
        QTest::newRow("empty fields are not set") << QVariantMap{{"albumid", ""}, {"groupid", ""}, {"weburl", ""}} << ""
                                                  << "" << QStringList();
        // An address that does not begin with http is not opened.
        QTest::newRow("weburl without http") << QVariantMap{{"weburl", "example.org/page"}} << ""
                                             << "" << QStringList();
        // Both addresses contain "http" further in, so looking for it anywhere in the text would
        // let them through. The user is signed in here because url is ignored otherwise, which
        // would hide a wrong result.
        QTest::newRow("weburl naming http under another scheme")
            << QVariantMap{{"weburl", "file:///tmp/http/x"}, {"url", "javascript:alert('http')"}} << "7"
            << "" << QStringList();
        QTest::newRow("url ignored when signed out") << QVariantMap{{"url", web}} << ""
                                                     << "" << QStringList();
        QTest::newRow("url with the user id") << QVariantMap{{"url", "http://example.org/u?a=1"}} << "42"
                                              << "" << QStringList{"http://example.org/u?a=1?userid=42"};
        // By key, "url" sorts before "weburl", so the expected order shows again that the fields
        // are followed in a fixed sequence. The user id is added to url and not to weburl.
        QTest::newRow("weburl before url")
            << QVariantMap{{"url", "http://b.example"}, {"weburl", "http://a.example"}} << "42"
            << "" << QStringList{"http://a.example", "http://b.example?userid=42"};
    }
    void jumpFollowsEverySetFieldInOrder()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(QString, signedInAs);
        QFETCH(QString, pushed);
        QFETCH(QStringList, opened);
        if (!signedInAs.isEmpty())
            signIn(signedInAs);
        const auto target = JumpBo::fromJson(QJsonObject::fromVariantMap(fields));
        QVERIFY(target.isOk());
        // Taken after the optional sign-in and just before the jump, so that the comparison covers
        // exactly the pages the jump pushes.
        const int depth = services().router()->depth();
        services().jumps()->jump(target.value());
        // Read without waiting: the pages have to be on the stack, and the addresses handed over,
        // by the time jump() returns.
        QCOMPARE(describe(stackAbove(depth)), pushed);
        QStringList urls;
        for (const QUrl &u : m_opened.urls)
            urls << u.toString();
        QCOMPARE(urls, opened);
    }

    void jumpPlaysTheSongOfItsTarget()
    {
        auto *play = frametest::services().play();
        SongBo a;
        a.id = QStringLiteral("a1");
        a.name = QStringLiteral("a");
        a.ids = QJsonValue(1);
        SongBo b;
        b.id = QStringLiteral("b2");
        b.name = QStringLiteral("b");
        b.ids = QJsonValue(2);
        // The song must already be in the queue for this test: the target below carries an id and
        // none of the song's other data.
        play->setList({a, b}, QString());
        JumpBo target;
        target.songid = QStringLiteral("b2");
        services().jumps()->jump(target);
        QCOMPARE(play->currentSongId(), QStringLiteral("b2"));
        // Playing a song opens no page, so the home page from init() is still the only one.
        QCOMPARE(services().router()->depth(), 1);
    }
};

QTEST_MAIN(TestRoutes)
#include "tst_routes.moc"
