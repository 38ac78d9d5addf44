#include "api/album_provider.h"
#include "api/base_api_provider.h"
#include "api/providers.h"
#include "controller/album_controller.h"
#include "controller/album_dialogs.h"
#include "controller/my_create_album_controller.h"
#include "controller/home_controller.h"
#include "controller/update_controller.h"
#include "controller/update_dialog.h"
#include "session/app_config.h"
#include "frame_test_util.h"
#include "menksoft/app_strings.h"
#include "main/pages.h"
#include "support/dialog_answerer.h"
#include "service/play_service.h"
#include "util/get_util.h"

#include <QCoroTask>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QSignalSpy>

using namespace frametest;

// The catalogue screens in the program's window against the stand-in service: home with its
// bands, an album group and an album, what their clicks lead to, and how they fail.
class TestCatalogue : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // Collects the addresses the program opens, for comparison with the expected ones. The tests
    // clear the list themselves before an action they want to measure.
    OpenedUrls m_opened;
    // Replies to dialogs with the answer last set by answerWith. The answer stays in force, so a
    // test that sets cancel has to set confirm again.
    std::unique_ptr<DialogAnswerer> m_dialogs;

    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    QString current() { return services().router()->currentRoute(); }
    QString currentId() { return services().router()->currentParams().value(QStringLiteral("id")).toString(); }
    // A failed QCOMPARE marks the test as failed but returns only from this helper; the calling
    // test goes on.
    void fault(const QJsonObject &f) { QCOMPARE(fixture().standin().control("faults", f).status, 200); }
    void screenshot(const QString &name) { frametest::screenshot(m_view.get(), name); }
    // Pops the pages above the root and then insists that the root is the home tab; it does not
    // change tabs itself. The closing waits leave the modules visible and the stack at rest, ready
    // for the next test's clicks.
    void backHome()
    {
        while (services().router()->depth() > 1)
            services().router()->pop();
        QTRY_COMPARE(current(), QStringLiteral("/tab/home"));
        QTRY_VERIFY(item(QStringLiteral("homeModules")));
        settle();
    }
    // The route stack has finished its transition.
    void settle()
    {
        QObject *stack = m_view->rootObject()->findChild<QObject *>(QStringLiteral("routeStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
    }
    HomeController *home() { return services().controllers()->find<HomeController>(); }
    // Whether the banner strip's own turn animation is still running.
    static bool bannerTurning(QQuickItem *strip)
    {
        // The animation is recognised by Qt's class name among the strip's direct children, and
        // inherits also accepts classes derived from it, such as a number animation. A strip
        // without such a child counts as not turning.
        for (QObject *child : strip->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->inherits("QQuickPropertyAnimation") && child->property("running").toBool())
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        withStandin() = true;
        // ".exe" stands for this system's installer kind, ".dmg" for another system's.
        adjustServices() = [](ServicesConfig &config) { config.installerKinds = QStringList{QStringLiteral(".exe")}; };
        prepareStores();
        m_opened.install();
        fixture().signIn(services(), QStringLiteral("7"));
        m_dialogs = std::make_unique<DialogAnswerer>(services().dialogs());
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
    }
    // Runs before every test method and every data row, so a fault left by a test that failed
    // halfway, or set without a count, does not reach the next one.
    void init() { fixture().standin().control("faults/clear"); }
    void cleanupTestCase() { m_view.reset(); }

    void homeShowsEveryKindOfModule()
    {
        QQuickItem *list = item(QStringLiteral("homeModules"));
        // The bands come as the answer's modules are laid out and the window takes its size.
        QTRY_VERIFY(item(QStringLiteral("bannerStrip")));
        QTRY_VERIFY(item(QStringLiteral("homeCardBand")));
        QTRY_VERIFY(item(QStringLiteral("homeTileBand")));
        QCOMPARE(findAll(list, QStringLiteral("bannerDot")).size(), 5);
        // Every module of the answer is an entry; the unknown kind takes no room.
        QVERIFY(home()->modules()->rowCount() >= 6);
        const QList<HomeModule> &modules = home()->modules()->items();
        int unknown = -1;
        for (int i = 0; i < modules.size(); ++i) {
            if (modules[i].type == HomeModuleType::unknown)
                unknown = i;
        }
        QVERIFY(unknown >= 0);
        screenshot(QStringLiteral("home"));
        // Scrolled to the end, the certificate line shows as ordinary text.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(item(QStringLiteral("homeCertificate")));
        screenshot(QStringLiteral("home_end"));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    }

    void anEmptyCertificateShowsNothing()
    {
        QVERIFY(fixture().standin().control("home", {{"emptyCertificate", true}}).json.value("ok").toBool());
        // The changed answer shows only after a new load. The list is then looked up again, so the
        // test does not depend on the old item outliving the reload.
        QCoro::waitFor(home()->load());
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
        QQuickItem *list = item(QStringLiteral("homeModules"));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // The end of the list, where the line would be, is laid out.
        const auto endShown = [list] {
            QQuickItem *last = nullptr;
            // itemAtIndex gives null for a row that has not been built, so a non-null last row
            // proves that the end of the list is laid out. With a count of 7 it asks for row 6.
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, last),
                                      Q_ARG(int, list->property("count").toInt() - 1));
            return last != nullptr;
        };
        QTRY_VERIFY(endShown());
        // Nothing to wait for: the point is that the line never shows up.
        QTest::qWait(300);
        QVERIFY(!item(QStringLiteral("homeCertificate")));
        QVERIFY(home()->modules()->rowCount() >= 6); // the rest still shows
        // The setting is put back and home loaded again, as later tests share this server. That
        // the line now returns also shows that its absence above came from the empty answer and
        // not from the scrolling.
        QVERIFY(fixture().standin().control("home", {{"emptyCertificate", false}}).json.value("ok").toBool());
        QCoro::waitFor(home()->load());
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
        QMetaObject::invokeMethod(item(QStringLiteral("homeModules")), "positionViewAtEnd");
        QTRY_VERIFY(item(QStringLiteral("homeCertificate")));
        QMetaObject::invokeMethod(item(QStringLiteral("homeModules")), "positionViewAtBeginning");
    }

    // A song band scrolled sideways keeps its place when the page scrolls it away and back;
    // the wheel over a band at its end scrolls the page.
    void aSongBandKeepsItsPlaceAndPassesTheWheelOnAtItsEnd()
    {
        QQuickItem *list = item(QStringLiteral("homeModules"));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_VERIFY(item(QStringLiteral("homeCards")));
        // A QPointer, because it turns null when the band's item is destroyed, and the wait
        // further down uses that to know that the band was really thrown away.
        QPointer<QQuickItem> cards = item(QStringLiteral("homeCards"));
        // More than 200 pixels must lie outside the strip, so that the band has room to take the
        // wheel turns before its end is reached.
        QTRY_VERIFY(cards->property("contentWidth").toReal() > cards->width() + 200);
        // How far a list is scrolled from its own beginning. A ListView may move originX as it
        // learns the sizes of its rows, so contentX alone cannot be compared between two
        // instances: contentX 140 with originX -100 and contentX 240 with originX 0 are both a
        // place of 240.
        const auto place = [](QQuickItem *l) {
            return l->property("contentX").toReal() - l->property("originX").toReal();
        };
        const auto wheelOver = [this](QQuickItem *target, int angleY) {
            const QPoint over = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
            // An angle of 120 is one notch of an ordinary mouse wheel, and the negative sign
            // scrolls onwards. The pixel delta is left empty, so the angle is what counts.
            // sendEvent delivers the event before it returns.
            QWheelEvent e(over, m_view->mapToGlobal(over), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_view.get(), &e);
        };
        // The module's row in the page's list, to bring the band wholly under the pointer.
        const auto rowOf = [list](QQuickItem *i) {
            // Climbs from an inner item to the ancestor that sits directly in the list's content
            // item, which is the row's delegate, and reads its index. An item outside the list
            // runs out of parents and gives -1.
            auto *content = list->property("contentItem").value<QQuickItem *>();
            while (i && i->parentItem() != content)
                i = i->parentItem();
            return i ? i->property("index").toInt() : -1;
        };
        const int row = rowOf(cards);
        QVERIFY(row >= 0);
        const int beginning = 1; // ListView.Beginning
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, beginning));
        // Taken after the page has been positioned, so that a difference later can come from the
        // wheel alone.
        const qreal pageAt = list->property("contentY").toReal();
        wheelOver(cards, -120);
        wheelOver(cards, -120);
        const qreal kept = place(cards);
        QVERIFY(kept > 0);
        // While the band can still scroll it must take the wheel for itself: its place has changed
        // and the page has not moved.
        QCOMPARE(list->property("contentY").toReal(), pageAt);

        // Away until the band is made anew, and back.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(!cards);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_VERIFY(item(QStringLiteral("homeCards")));
        QQuickItem *again = item(QStringLiteral("homeCards"));
        // Waited for rather than compared at once, as the new band may be put back in its place
        // after it first appears.
        QTRY_COMPARE(place(again), kept);

        // At its end, the wheel goes on to the page.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, beginning));
        // The furthest place is the content's width less the visible width: 1500 pixels of cards
        // in an 800 pixel strip end at 700. originX is added when contentX is set and left out
        // again by place, so the last comparison is with end itself.
        const qreal end = again->property("contentWidth").toReal() - again->width();
        again->setProperty("contentX", again->property("originX").toReal() + end);
        const qreal pageBefore = list->property("contentY").toReal();
        wheelOver(again, -120);
        QTRY_VERIFY(list->property("contentY").toReal() > pageBefore);
        QCOMPARE(place(again), end);
        // Back at its start for the tests that click its first card.
        again->setProperty("contentX", again->property("originX"));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    }

    void bannerPagesStay500By200AtAnyWidth()
    {
        // One width on the small side and one on the large side; the page and its path must keep
        // their size while the window changes around them. Both items are looked up again after
        // each resize.
        for (int width : {880, 1280}) {
            m_view->resize(width, App::windowHeight);
            QTRY_COMPARE(m_view->width(), width);
            QTRY_VERIFY(item(QStringLiteral("bannerPage")));
            QQuickItem *strip = item(QStringLiteral("bannerStrip"));
            QQuickItem *page = item(QStringLiteral("bannerPage"));
            QCOMPARE(page->width(), 500.0);
            QCOMPARE(page->height(), 200.0);
            QCOMPARE(strip->findChild<QQuickItem *>(QStringLiteral("bannerPath"))->height(), 200.0);
        }
        // The first size is put back because versionAnswersLeadWhereTheySay compares the window
        // with it before it judges the heading.
        m_view->resize(App::windowWidth, App::windowHeight);
    }

    void bannerTurnsAndFollowsItsDots()
    {
        QQuickItem *strip = item(QStringLiteral("bannerStrip"));
        QVERIFY(strip->property("turning").toBool());
        // The starting page is read and not assumed, since the strip may have turned during
        // earlier tests.
        const int first = strip->property("current").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(strip->property("current").toInt() != first, 15000);
        // The page in front changes halfway through a turn; the dot is clicked once it is over.
        QTRY_VERIFY(!bannerTurning(strip));
        const QList<QQuickItem *> dots = findAll(strip, QStringLiteral("bannerDot"));
        // Dots and pages are numbered alike from 0, so dots[3], the fourth dot, must bring page 3
        // to the front. homeShowsEveryKindOfModule checks that there are five dots.
        click(m_view.get(), dots[3]);
        QTRY_COMPARE(strip->property("current").toInt(), 3);
        // A page on top stops the turning; back on top it turns again.
        QCoro::waitFor(services().pages()->to(VarunoPage::singers));
        QTRY_VERIFY(!strip->property("turning").toBool());
        services().router()->pop();
        QTRY_VERIFY(strip->property("turning").toBool());
    }

    void clicksLeadWhereTheirTargetsSay()
    {
        // A tile of an album band opens that album.
        QMetaObject::invokeMethod(item(QStringLiteral("homeModules")), "positionViewAtIndex", Q_ARG(int, 2),
                                  Q_ARG(int, 0));
        QTRY_VERIFY(item(QStringLiteral("homeTile")));
        QQuickItem *tile = item(QStringLiteral("homeTile"));
        QVERIFY(tile);
        click(m_view.get(), tile);
        QTRY_COMPARE(current(), QStringLiteral("/album"));
        QVERIFY(!currentId().isEmpty());
        backHome();
        // The first album band's header leads to its group.
        QMetaObject::invokeMethod(item(QStringLiteral("homeModules")), "positionViewAtIndex", Q_ARG(int, 2),
                                  Q_ARG(int, 0));
        QTRY_VERIFY(item(QStringLiteral("homeTileBand")));
        QQuickItem *tiles = item(QStringLiteral("homeTileBand"));
        click(m_view.get(), findVisible(tiles, QStringLiteral("moduleHeader")));
        QTRY_COMPARE(current(), QStringLiteral("/albums"));
        backHome();
        // A song card plays its song.
        QMetaObject::invokeMethod(item(QStringLiteral("homeModules")), "positionViewAtIndex", Q_ARG(int, 1),
                                  Q_ARG(int, 0));
        QTRY_VERIFY(item(QStringLiteral("homeCard")));
        click(m_view.get(), item(QStringLiteral("homeCard")));
        // Any song id will do here; that the clicked song is the one that plays is checked in
        // anAlbumPlaysFromTheClickedSongAndTogglesItsFavourite.
        QTRY_VERIFY_WITH_TIMEOUT(!services().play()->currentSongId().isEmpty(), 20000);
        // The banner in front opens what it names (the first one: an album).
        QMetaObject::invokeMethod(item(QStringLiteral("homeModules")), "positionViewAtBeginning");
        QTRY_VERIFY(item(QStringLiteral("bannerStrip")));
        QQuickItem *strip = item(QStringLiteral("bannerStrip"));
        // The strip turns by itself every few seconds: its next turn is put off for the rest
        // of the test, so a slow machine cannot see it turn away between the wait and the click.
        QVERIFY(strip->findChild<QObject *>(QStringLiteral("bannerTimer"))->setProperty("interval", 3600000));
        // The argument is wrapped in a QVariant because that is how an untyped parameter of a QML
        // function is seen from C++; with a plain int the call would not find the function.
        QMetaObject::invokeMethod(strip, "turnTo", Q_ARG(QVariant, 0));
        QTRY_COMPARE(strip->property("current").toInt(), 0);
        QTRY_VERIFY(!bannerTurning(strip));
        // A press while the pages still glide into place only stops them, as on any flickable.
        QObject *pages = strip->findChild<QObject *>(QStringLiteral("bannerPath"));
        QVERIFY(pages);
        QTRY_VERIFY(!pages->property("moving").toBool() && !pages->property("flicking").toBool());
        // The pages are 200 pixels high, so the middle of the strip at a height of 100 falls on
        // the page in front.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier,
                          strip->mapToScene(QPointF(strip->width() / 2, 100)).toPoint());
        QTRY_COMPARE(current(), QStringLiteral("/album"));
        backHome();
    }

    // Card and tile bands alike, with a "more" target or without one.
    void everyModuleHeaderShowsItsChevron()
    {
        QQuickItem *list = item(QStringLiteral("homeModules"));
        const QList<HomeModule> &modules = home()->modules()->items();
        int withMore = 0, withoutMore = 0;
        for (int i = 0; i < modules.size(); ++i) {
            const HomeModuleType type = modules[i].type;
            // The song, album and singer bands are the ones whose header is looked for; other
            // kinds, the unknown one among them, are passed over.
            if (type != HomeModuleType::song && type != HomeModuleType::album && type != HomeModuleType::singer)
                continue;
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 0));
            QQuickItem *entry = nullptr;
            // The wait needs both halves: the call has to succeed and the row has to be built.
            // Until then entry is null and there is nothing to search for a header.
            QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i))
                        && entry);
            QQuickItem *header = nullptr;
            QTRY_VERIFY((header = findVisible(entry, QStringLiteral("moduleHeader"))));
            QVERIFY2(findVisible(header, QStringLiteral("moduleHeaderChevron")), qPrintable(QString::number(i)));
            (header->property("hasMore").toBool() ? withMore : withoutMore) += 1;
        }
        // Without this the loop could pass after meeting headers of one sort only, or none.
        QVERIFY(withMore > 0 && withoutMore > 0);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    }

    void aFailedHomeOffersARetry()
    {
        // The fault is used up by one request, so the load below fails and the retry gets the real
        // answer.
        fault({{"path", "/home/homelist"}, {"status", 500}, {"times", 1}});
        QCoro::waitFor(home()->load());
        QTRY_VERIFY(item(QStringLiteral("loadStateError")));
        // The caption stands beside the picture, not over it.
        QQuickItem *picture = item(QStringLiteral("loadStateErrorPicture"));
        QQuickItem *caption = item(QStringLiteral("loadStateErrorCaption"));
        QVERIFY(picture && caption);
        const auto rect = [](QQuickItem *i) { return i->mapRectToScene(i->boundingRect()); };
        // The picture may be painted smaller than its item, so the rectangle is worked out from
        // the painted size around the item's centre. An item of 200 by 200 centred on (100, 100)
        // with a picture painted 200 by 100 gives a rectangle from (0, 50) to (200, 150).
        const QRectF drawn(
            rect(picture).center()
                - QPointF(picture->property("paintedWidth").toReal() / 2,
                          picture->property("paintedHeight").toReal() / 2),
            QSizeF(picture->property("paintedWidth").toReal(), picture->property("paintedHeight").toReal()));
        // An empty rectangle intersects nothing, so a picture that was not drawn would pass the
        // checks that follow.
        QVERIFY(!drawn.isEmpty());
        QVERIFY(!drawn.intersects(rect(caption)));
        QVERIFY(rect(caption).left() >= drawn.right());
        screenshot(QStringLiteral("home_failed"));
        QQuickItem *retry = item(QStringLiteral("loadStateRetry"));
        QVERIFY(retry);
        QVERIFY(!drawn.intersects(rect(retry)));
        click(m_view.get(), retry);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
        QTRY_VERIFY(item(QStringLiteral("bannerStrip")));
    }

    void anAlbumGroupListsItsAlbums()
    {
        // The group is taken from the third module's "more" target; when that module has none,
        // group 1 is opened instead.
        const QString group = home()->modules()->items().at(2).more ? *home()->modules()->items().at(2).more->groupid
                                                                    : QString();
        QCoro::waitFor(
            services().pages()->to(VarunoPage::albums, {{QStringLiteral("id"), group.isEmpty() ? "1" : group}}));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("albumList")), 10000);
        QQuickItem *list = item(QStringLiteral("albumList"));
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 1, 20000);
        screenshot(QStringLiteral("album_group"));
        // Album 101 is clicked if its row is visible, otherwise the list's current row. Either one
        // has to lead to an album page.
        QQuickItem *row = findVisible(list, QStringLiteral("albumRow_101"));
        if (!row)
            row = list->property("currentItem").value<QQuickItem *>();
        QVERIFY(row);
        click(m_view.get(), row);
        QTRY_COMPARE(current(), QStringLiteral("/album"));
        backHome();
    }

    void anAlbumPlaysFromTheClickedSongAndTogglesItsFavourite()
    {
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), QStringLiteral("101")}}));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("albumHeader")), 10000);
        settle();
        // The controller is looked up by the album's id, the same one that was given to the page.
        auto *album = services().controllers()->find<AlbumController>(QString("101"));
        QVERIFY(album);
        QTRY_VERIFY_WITH_TIMEOUT(album->songs()->rowCount() > 2, 20000);
        const QString second = album->songs()->at(1).id;
        QTRY_VERIFY(item(QStringLiteral("songItem_") + second));
        QQuickItem *row = item(QStringLiteral("songItem_") + second);
        screenshot(QStringLiteral("album"));
        click(m_view.get(), row);
        QTRY_COMPARE_WITH_TIMEOUT(services().play()->currentSongId(), second, 20000);
        // The queue holds the whole album, including the songs before the clicked one.
        QCOMPARE(services().play()->queue().size(), album->songs()->rowCount());
        // The playing row has no menu; another row's menu plays now or next, nothing to delete.
        QTRY_VERIFY(!findVisible(item(QStringLiteral("songItem_") + second), QStringLiteral("songMenuButton")));
        QQuickItem *third = item(QStringLiteral("songItem_") + album->songs()->at(2).id);
        QVERIFY(findVisible(third, QStringLiteral("songMenuButton")));
        // The album is not one of the user's own, so there is no song to delete from it;
        // onesOwnAlbumDeletesASongAfterAsking covers the other case.
        QVERIFY(!album->ownAlbum());
        // Only the playing row is marked, by its colour; another is drawn plainly, even under
        // the pointer.
        QTest::mouseMove(m_view.get(), centreOf(third));
        // Makes sure that the pointer has really reached the third row, or the check that hovering
        // leaves it plain would prove nothing.
        QTRY_VERIFY(findVisible(third, QStringLiteral("tileArea"))->property("containsMouse").toBool());
        const struct
        {
            QQuickItem *row;
            QColor text;
        } rows[] = {{item(QStringLiteral("songItem_") + second), QColor(0x00, 0xA6, 0xA3)}, {third, QColor(Qt::black)}};
        // The title and subtitle carry the row's colour, while an alpha of 0 means that neither
        // row has a background of its own.
        for (const auto &r : rows) {
            QCOMPARE(findVisible(r.row, QStringLiteral("tileTitle"))->property("color").value<QColor>(), r.text);
            QCOMPARE(findVisible(r.row, QStringLiteral("tileSubtitle"))->property("color").value<QColor>(), r.text);
            QCOMPARE(r.row->property("color").value<QColor>().alpha(), 0);
        }
        screenshot(QStringLiteral("album_playing"));

        // The favourite flips at once...
        const int before = album->album().fnum.toInt();
        const bool marked = album->album().marked();
        album->toggleFavoriteNow();
        QCOMPARE(album->album().marked(), !marked);
        QCOMPARE(album->album().fnum.toInt(), marked ? before - 1 : before + 1);
        QTRY_VERIFY(album->album().marked() == !marked); // the server agreed
        // ...and flips back when the server refuses.
        fault({{"path", marked ? "/palbum/favoriteAlbum" : "/palbum/deleteFavoriteAlbum"}, {"status", 500}});
        // The mark is now the opposite of marked, and the fault above is set on the request that
        // the next toggle sends. If the album began unmarked it is a favourite by now, so the
        // request to be refused is the one that removes it.
        const int shown = album->album().fnum.toInt();
        // waitFor runs the event loop until the toggle has ended, refusal included, so the mark
        // and the count can be compared at once. Both must be as they were before this second
        // toggle.
        QCoro::waitFor(album->toggleFavorite());
        QCOMPARE(album->album().marked(), !marked);
        QCOMPARE(album->album().fnum.toInt(), shown);
        backHome();
    }

    // An album of 100,000 songs: its long answer is taken, every row is listed, the far end is
    // reached and a song there plays with the whole album as the queue.
    void anAlbumOfAHundredThousandSongsPlaysToItsEnd()
    {
        const QString id = QStringLiteral("142");
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), id}}));
        QTRY_VERIFY_WITH_TIMEOUT(services().controllers()->find<AlbumController>(id), 10000);
        auto *album = services().controllers()->find<AlbumController>(id);
        // Filling the model gets up to a minute of its own; the view's count is checked separately
        // below, as the model and the list are two different things.
        QTRY_COMPARE_WITH_TIMEOUT(album->songs()->rowCount(), 100000, 60000);
        QTRY_VERIFY(item(QStringLiteral("albumSongs")));
        QQuickItem *list = item(QStringLiteral("albumSongs"));
        QTRY_COMPARE(list->property("count").toInt(), 100000);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // Rows count from 0, so 99999 is the last of 100,000. Its item exists only once the list
        // has really reached the end.
        const QString last = album->songs()->at(99999).id;
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("songItem_") + last), 10000);
        settle();
        screenshot(QStringLiteral("album_100000_end"));
        click(m_view.get(), item(QStringLiteral("songItem_") + last));
        QTRY_COMPARE_WITH_TIMEOUT(services().play()->currentSongId(), last, 20000);
        QCOMPARE(services().play()->queue().size(), 100000);
        backHome();
    }

    void versionAnswersLeadWhereTheySay_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<QString>("web"); // "page", "installer", "other" (another system's) or none
        QTest::addColumn<DialogAnswerer::Answer>("answer");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("opened"); // "page", "official" or none
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("closable");
        using A = DialogAnswerer::Answer;
        QTest::newRow("no update") << 0 << true << "page" << A::confirm << 0 << "" << false << false;
        QTest::newRow("offered, confirmed, page") << 1 << true << "page" << A::confirm << 1 << "page" << false << false;
        QTest::newRow("offered, cancelled") << 1 << true << "page" << A::cancel << 1 << "" << false << false;
        QTest::newRow("offered without text") << 1 << false << "installer" << A::confirm << 0 << "" << false << false;
        QTest::newRow("required without web") << 2 << false << "" << A::confirm << 0 << "official" << false << false;
        QTest::newRow("offered, another system's installer")
            << 1 << true << "other" << A::confirm << 1 << "official" << false << false;
        QTest::newRow("required, another system's installer")
            << 2 << false << "other" << A::confirm << 0 << "official" << false << false;
        QTest::newRow("offered installer") << 1 << true << "installer" << A::confirm << 1 << "" << true << true;
        QTest::newRow("required installer") << 2 << false << "installer" << A::confirm << 0 << "" << true << false;
    }
    void versionAnswersLeadWhereTheySay()
    {
        QFETCH(int, type);
        QFETCH(bool, withText);
        QFETCH(QString, web);
        QFETCH(DialogAnswerer::Answer, answer);
        QFETCH(int, dialogs);
        QFETCH(QString, opened);
        QFETCH(bool, update);
        QFETCH(bool, closable);
        const QString page = fixture().standin().baseUrl() + QStringLiteral("/web/download.html");
        const QString installer = fixture().standin().baseUrl() + QStringLiteral("/content/setup/Varuno-2.0.exe");
        QJsonObject version{{"type", type}};
        if (withText)
            version.insert("textLatin", "shine huvilbar");
        if (web == QLatin1String("page"))
            version.insert("web", page);
        else if (web == QLatin1String("installer"))
            version.insert("web", installer);
        else if (web == QLatin1String("other"))
            version.insert("web", fixture().standin().baseUrl() + QStringLiteral("/content/setup/Varuno-2.0.dmg"));
        QCOMPARE(fixture().standin().control("version", version).status, 200);

        m_dialogs->answerWith(answer);
        m_dialogs->clear();
        m_opened.urls.clear();
        QCoro::waitFor(home()->checkUpdate());
        m_dialogs->answerWith(DialogAnswerer::Answer::confirm);
        QCOMPARE(m_dialogs->count(), dialogs);
        const QList<QUrl> expected = opened == QLatin1String("page") ? QList<QUrl>{QUrl(page)}
            : opened == QLatin1String("official") ? QList<QUrl>{QUrl(services().config()->officialPageUrl())}
                                                  : QList<QUrl>{};
        QCOMPARE(m_opened.urls, expected);
        QCOMPARE(services().updateDialog()->shown(), update);
        if (update) {
            QCOMPARE(services().updateDialog()->closable(), closable);
            QCOMPARE(services().updateDialog()->controller()->address(), installer);
            QTRY_VERIFY(item(QStringLiteral("updateDialog")));
            QCOMPARE(item(QStringLiteral("updateClose")) != nullptr, closable);
            if (closable) {
                // The server has no such installer: "failed", nothing opened.
                // Waited for by its state: the download may end before a spy could be made.
                QTRY_VERIFY_WITH_TIMEOUT(services().updateDialog()->controller()->failed(), 10000);
                screenshot(QStringLiteral("update_dialog"));
                // The heading reads in one column, whole, at the window's first size.
                QCOMPARE(m_view->size(), QSize(App::windowWidth, App::windowHeight));
                QQuickItem *heading = item(QStringLiteral("updateHeading"));
                QVERIFY(heading);
                QCOMPARE(heading->property("lineCount").toInt(), 1);
                QVERIFY(!heading->property("truncated").toBool());
                services().updateDialog()->close();
                QVERIFY(!services().updateDialog()->shown());
                // Offered again later in the run, a failed download starts afresh.
                QPointer<UpdateController> failed = services().updateDialog()->controller();
                QVERIFY(failed->failed());
                services().updateDialog()->show(installer, true);
                QTRY_VERIFY(!failed);
                QTRY_VERIFY_WITH_TIMEOUT(services().updateDialog()->controller()->failed(), 10000);
                services().updateDialog()->close();
            } else {
                // Only quitting ends a required one; the next tests need the window free.
                QTRY_VERIFY_WITH_TIMEOUT(services().updateDialog()->controller()->failed(), 10000);
                services().updateDialog()->show(installer, true);
                services().updateDialog()->close();
                QTRY_VERIFY(!item(QStringLiteral("updateDialog")));
            }
        }
    }

    // A required update to a web page asks for good: each "know" opens the page again.
    void aRequiredPageKeepsAsking()
    {
        const QString page = fixture().standin().baseUrl() + QStringLiteral("/web/download.html");
        QCOMPARE(fixture().standin().control("version", {{"type", 2}, {"textLatin", "shine"}, {"web", page}}).status,
                 200);
        m_opened.urls.clear();
        bool done = false;
        // The coroutine uses the lambda's captures after it has been suspended, so the lambda has
        // to be a named local that outlives it; one called on the spot would be gone by then.
        auto check = [&]() -> QCoro::Task<> {
            co_await home()->checkUpdate();
            done = true;
        };
        // Started but not waited for with waitFor, which would not return as long as the update
        // keeps asking.
        auto running = check();
        QTRY_COMPARE_WITH_TIMEOUT(m_opened.urls.size(), 1, 20000);
        // Nothing to wait for: the point is that the check does not end and the dialog stays.
        QTest::qWait(200);
        QVERIFY(!done);
        QVERIFY(services().dialogs()->openCount() > 0);
        services().dialogs()->confirmPressed(services().dialogs()->topDialog());
        QTRY_COMPARE(m_opened.urls.size(), 2);
        services().dialogs()->back(); // the program ends it only by quitting; the test closes it
        QTRY_VERIFY(done);
        // The version answer goes back to no update, so a later check has nothing to ask.
        QCOMPARE(fixture().standin().control("version", {{"type", 0}}).status, 200);
    }

    void installerNamesStayInTheDownloadsFolder_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::newRow("plain") << "http://h/a/Varuno-2.0.exe"
                               << "Varuno-2.0.exe";
        // The test creates taken.dmg in the folder beforehand, so the installer must get a free
        // name and leave the existing file alone.
        QTest::newRow("taken name gets a number") << "http://h/a/taken.dmg"
                                                  << "taken (1).dmg";
        QTest::newRow("no name") << "http://h/a/"
                                 << "";
        QTest::newRow("dot") << "http://h/a/."
                             << "";
        QTest::newRow("dots") << "http://h/a/.."
                              << "";
        // In C++ this spells ..\..\x.exe. A backslash separates folders on Windows, so the name
        // could lead out of the folder and is refused.
        QTest::newRow("backslashes") << "http://h/a/..\\..\\x.exe"
                                     << "";
        // %2F has to stay as three ordinary characters, which makes the whole a single file name.
        // Decoded, it would read ../../x.exe and point two folders up.
        QTest::newRow("escaped separators stay text") << "http://h/a/..%2F..%2Fx.exe"
                                                      << "..%2F..%2Fx.exe";
    }
    void installerNamesStayInTheDownloadsFolder()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QTemporaryDir folder;
        QFile taken(folder.filePath(QStringLiteral("taken.dmg")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        const auto path = UpdateController::installerPath(address, folder.path());
        // An empty name in the table means refused, so a path must be given exactly when the name
        // is not empty.
        QCOMPARE(path.has_value(), !name.isEmpty());
        if (path)
            QCOMPARE(*path, folder.filePath(name));
        // The file is empty here, and verified must turn it down.
        QVERIFY(!UpdateController::verified(folder.filePath(QStringLiteral("taken.dmg"))));
    }

    void createAlbumAsksForATrimmedName()
    {
        auto *dialogs = services().albumDialogs();
        // Two levels keep two things apart: the outer optional is empty until the dialog has
        // ended, and the inner one is empty when it ended without a name.
        std::optional<std::optional<QString>> got;
        // The call runs as far as the open dialog and then returns to the test, which has to work
        // the dialog itself. got is filled when the coroutine is resumed.
        auto ask = [&]() -> QCoro::Task<> { got = co_await dialogs->createAlbum(); };
        auto first = ask();
        QTRY_VERIFY(item(QStringLiteral("createAlbumDialog")));
        // The picture shows the dialog alone, without what earlier tests left behind.
        QTRY_VERIFY(!item(QStringLiteral("updateDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("toast")), 10000);
        screenshot(QStringLiteral("create_album"));
        QQuickItem *field = item(QStringLiteral("createAlbumField"));
        // value(0) gives null for an empty list, where an index would run out of range, and the
        // check below then reports it.
        QQuickItem *create = findAll(m_view->contentItem(), QStringLiteral("createAlbumButton")).value(0);
        QVERIFY(create);
        // The input method's hint box beside the field goes away on a click, so the button
        // under it can be reached.
        QTRY_VERIFY(findVisible(m_view->contentItem(), QStringLiteral("imeHintDismiss")));
        click(m_view.get(), findVisible(m_view->contentItem(), QStringLiteral("imeHintDismiss")));
        QTRY_VERIFY(!findVisible(m_view->contentItem(), QStringLiteral("imeHintDismiss")));
        field->setProperty("text", QStringLiteral("  clicked  "));
        // Setting the text must not bring the hint box back over the button that is clicked next.
        QVERIFY(!findVisible(m_view->contentItem(), QStringLiteral("imeHintDismiss")));
        click(m_view.get(), create);
        QTRY_VERIFY(got.has_value());
        QCOMPARE(*got, std::optional<QString>(QStringLiteral("clicked")));
        // Emptied before each new dialog, or the next wait would be met by the previous answer.
        got.reset();
        auto again = ask();
        QTRY_VERIFY(item(QStringLiteral("createAlbumDialog")));
        field = item(QStringLiteral("createAlbumField"));
        field->setProperty("text", QStringLiteral("   "));
        // The signal is raised directly, so this step does not depend on what happens to lie over
        // the button.
        QMetaObject::invokeMethod(create, "clicked");
        QVERIFY(dialogs->createShown()); // a blank name does nothing
        field->setProperty("text", QStringLiteral("  new album  "));
        QMetaObject::invokeMethod(create, "clicked");
        QTRY_VERIFY(got.has_value());
        QCOMPARE(*got, std::optional<QString>(QStringLiteral("new album")));
        // A click beside the card dismisses it with no name.
        got.reset();
        auto second = ask();
        QTRY_VERIFY(item(QStringLiteral("createAlbumDialog")));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 300));
        QTRY_VERIFY(got.has_value());
        // The outer optional is set and the inner one is empty: the dialog has ended, and no name
        // was given.
        QCOMPARE(*got, std::optional<QString>());
        QVERIFY(!item(QStringLiteral("createAlbumDialog")));
    }

    // The picker as it opens: made afresh each time, as the menus make it.
    void theAlbumPickerOffersOnesOwnAlbums()
    {
        // The caption for an empty list needs an account without albums, so this test has to run
        // before onesOwnAlbumDeletesASongAfterAsking, which creates one.
        QQmlComponent component(m_view->engine());
        component.setData("import QtQuick\nimport Varuno\nAddAlbum { width: 500; height: 150 }", QUrl());
        auto *picker = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(picker, qPrintable(component.errorString()));
        // An item created from a component has no parent item and would not be drawn; this puts it
        // into the window's scene. It gets no owner that the test relies on, which is why the test
        // deletes it by hand.
        picker->setParentItem(m_view->rootObject());
        // The signal is declared in QML, so it has no C++ member to point at and is named as text.
        // A spy stays with one object, and the unique_ptr lets a new one take over for the second
        // picker.
        auto chosen = std::make_unique<QSignalSpy>(picker, SIGNAL(selected(QString)));
        // Nothing created yet: the caption, and the create tile so a first album can be made.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(picker, QStringLiteral("addAlbumEmpty")), 10000);
        click(m_view.get(), findVisible(picker, QStringLiteral("addAlbumCreate")));
        QCOMPARE(chosen->size(), 1);
        // The create tile reports an empty id, which is how a listener tells it from an existing
        // album.
        QCOMPARE(chosen->last().at(0).toString(), QString());
        // An album made since: the next opening shows it, the create tile first.
        delete picker;
        // Made through the service and not through the picker, so the second picker can learn of
        // it only by asking the server.
        QVERIFY(QCoro::waitFor(services().api()->album()->addAlbum(QStringLiteral("picked"))));
        picker = qobject_cast<QQuickItem *>(component.create());
        QVERIFY(picker);
        picker->setParentItem(m_view->rootObject());
        chosen = std::make_unique<QSignalSpy>(picker, SIGNAL(selected(QString)));
        auto *controller = services().albumDialogs()->pickerController();
        QTRY_COMPARE_WITH_TIMEOUT(controller->albums()->rowCount(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(picker, QStringLiteral("addAlbumCreate")), 10000);
        const QString id = controller->albums()->at(0).id;
        click(m_view.get(), findVisible(picker, QStringLiteral("addAlbumCreate")));
        QCOMPARE(chosen->size(), 1);
        QCOMPARE(chosen->last().at(0).toString(), QString());
        QTRY_VERIFY(findVisible(picker, QStringLiteral("addAlbum_") + id));
        click(m_view.get(), findVisible(picker, QStringLiteral("addAlbum_") + id));
        // The spy keeps the earlier click on the create tile, so the album's click is the second
        // entry and last() is the one to read.
        QCOMPARE(chosen->size(), 2);
        QCOMPARE(chosen->last().at(0).toString(), id);
        delete picker;
    }

    void onesOwnAlbumDeletesASongAfterAsking()
    {
        auto *albums = services().api()->album();
        const QString name = QStringLiteral("mine");
        QVERIFY(QCoro::waitFor(albums->addAlbum(name)));
        const auto created = QCoro::waitFor(albums->createdAlbum());
        QVERIFY(created && !created->isEmpty());
        // The album from the picker test may be in this list too, so the new one is taken from its
        // end. The page is opened by id, while songs are added by idsText; the two must not be
        // exchanged.
        const QString id = created->last().id;
        const QString ids = created->last().idsText();
        for (const char *song : {"1001", "1002", "1003"})
            QVERIFY(QCoro::waitFor(albums->addMusic(QString::fromLatin1(song), ids)));
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), id}}));
        auto *album = services().controllers()->find<AlbumController>(QString(id));
        QTRY_VERIFY_WITH_TIMEOUT(album && album->songs()->rowCount() == 3, 10000);
        QVERIFY(album->ownAlbum());
        // Cancelled: nothing is sent, nothing changes.
        m_dialogs->answerWith(DialogAnswerer::Answer::cancel);
        // By the time waitFor returns, the dialog has been answered with cancel, so an unchanged
        // count shows that the answer was respected.
        QCoro::waitFor(album->deleteMusic(QStringLiteral("1002")));
        QCOMPARE(album->songs()->rowCount(), 3);
        m_dialogs->answerWith(DialogAnswerer::Answer::confirm);
        // Counts the model's removals: the one deletion must be announced once, so that the list
        // can drop that row alone.
        QSignalSpy removed(album->songs(), &QAbstractItemModel::rowsRemoved);
        QCoro::waitFor(album->deleteMusic(QStringLiteral("1002")));
        QCOMPARE(album->songs()->rowCount(), 2);
        QCOMPARE(removed.size(), 1);
        // Asks the server again, as the shorter model alone would not prove that the song is gone
        // from the stored album.
        const auto again = QCoro::waitFor(albums->album(id));
        QVERIFY(again && again->songs.size() == 2);
        backHome();
    }
};

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
