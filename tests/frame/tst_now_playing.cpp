#include "controller/login_controller.h"
#include "api/album_provider.h"
#include "api/base_api_provider.h"
#include "api/providers.h"
#include "component/qr_code_item.h"
#include "controller/album_dialogs.h"
#include "controller/playing.h"
#include "controller/share_controller.h"
#include "controller/navigation.h"
#include "frame_test_util.h"
#include "menksoft/app_strings.h"
#include "service/download_service.h"
#include "service/lrc_service.h"
#include "service/play_service.h"
#include "support/dialog_answerer.h"
#include "util/get_util.h"
#include "util/toast_util.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>

using namespace frametest;

namespace {
// Opens the album name dialog; its answer lands in the slot once it closes.
QCoro::Task<> askForAlbumName(std::shared_ptr<std::optional<std::optional<QString>>> out)
{
    *out = co_await services().albumDialogs()->createAlbum();
}
}

// The now-playing page, its lyrics and the share dialog in the program's window against the
// stand-in service.
class TestNowPlaying : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // Answers the program's question dialogs on its own, with whatever answerWith was last given.
    // The download test uses both cancel and confirm.
    std::unique_ptr<DialogAnswerer> m_dialogs;

    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    QQuickItem *page() { return item(QStringLiteral("playingPage")); }
    // Null both when the page is closed and when nothing visible in it has the name. Searching
    // inside the page matters because the playing bar has an item named playingCover too.
    QQuickItem *inPage(const QString &name) { return page() ? findVisible(page(), name) : nullptr; }
    // Plants a fault for a request path: a status to answer with or a delay, optionally for a
    // limited number of times. It can outlast the call, so init clears the faults before each
    // test.
    void fault(const QJsonObject &f) { QCOMPARE(fixture().standin().control("faults", f).status, 200); }
    QJsonArray requests(const QString &path)
    {
        return fixture().standin().controlGet(QStringLiteral("requests?path=") + path).value("requests").toArray();
    }
    PlayService *play() { return services().play(); }
    // The current song's like flag as the service holds it for the signed-in user.
    bool likedAtTheService()
    {
        // Asks the service directly because the play service changes its own flag before any
        // answer has come, so the two can differ for a while.
        const QString token = QCoro::waitFor(services().user()->token()).value_or(QString());
        return fixture()
                   .standin()
                   .api(QStringLiteral("/Palbum/isLikeMusic"), {{"songid", play()->currentSongId()}}, token)
                   .json.value("isLike")
                   .toString()
            == QLatin1String("1");
    }
    void screenshot(const QString &name) { frametest::screenshot(m_view.get(), name); }
    PlayingController *controller()
    {
        // Null while the page is closed, as the controller goes with it; qobject_cast passes the
        // null on.
        return qobject_cast<PlayingController *>(services().controllers()->find<PlayingController>());
    }
    // The box around what is drawn inside the item's area, told from the area's corner colour,
    // and the darkest lightness inside it.
    struct Ink
    {
        // Starts as a null rectangle, which QRect's union ignores, so the first drawn pixel alone
        // sets the box.
        QRect box;
        // Starts at the lightest value, so any drawn pixel can lower it.
        int darkest = 255;
    };
    // Scene coordinates serve directly as pixel positions in the shot, which fits a window with a
    // device pixel ratio of 1. The item's top left corner, after the inset, must be bare
    // background, since all other pixels are measured against it.
    Ink inkOf(const QImage &shot, QQuickItem *item)
    {
        // Inset, so a frame line along the window's edge is not taken for the control.
        const QRect area = item->mapRectToScene(item->boundingRect())
                               .toAlignedRect()
                               .adjusted(3, 3, -3, -3)
                               .intersected(shot.rect());
        const QColor ground = shot.pixelColor(area.topLeft());
        Ink ink;
        // bottom() and right() of a QRect are the last row and column inside it, hence the
        // inclusive comparisons.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                const int distance = qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green())
                    + qAbs(c.blue() - ground.blue());
                // Skips faint differences such as soft edges: a pixel 20 levels off in each
                // channel sums to 60 and is ignored, one 30 levels off in each reaches 90 and
                // counts.
                if (distance < 90)
                    continue;
                ink.box |= QRect(x, y, 1, 1);
                ink.darkest = qMin(ink.darkest, c.lightness());
            }
        }
        return ink;
    }
    // The pop-up around an item inside it: the item standing on the window's overlay.
    static QQuickItem *popupAround(QQuickItem *inside)
    {
        // Climbs until the parent is the overlay. An item that is not in a pop-up ends at its
        // topmost ancestor instead, and null gives null.
        QQuickItem *at = inside;
        while (at && at->parentItem() && !at->parentItem()->inherits("QQuickOverlay"))
            at = at->parentItem();
        return at;
    }
    // Window coordinates, so that items with different parents can be compared; the item must not
    // be null.
    QRectF sceneRect(QQuickItem *i) { return i->mapRectToScene(i->boundingRect()); }

    void openPage()
    {
        // Clicking the cover again would act on an open page, and tests may find it open from the
        // one before.
        if (services().playing()->pageOpen())
            return;
        click(m_view.get(), item(QStringLiteral("playingCover")));
        QVERIFY(services().playing()->pageOpen());
        // pageOpen tells that the page exists, playingShowing that it is meant to be seen. They
        // change together on opening but not on closing, where the page stays open until it has
        // slid out.
        QVERIFY(services().playing()->playingShowing());
        QTRY_VERIFY_WITH_TIMEOUT(controller() && controller()->isVisible(), 5000);
        // At y 0 the slide is over; a click aimed earlier could miss its target because the items
        // are still moving.
        QTRY_COMPARE(inPage(QStringLiteral("playingContent"))->y(), 0.0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first, ahead of prepareStores and the first use of the services, so that the
        // setting is there when they are made.
        withStandin() = true;
        prepareStores();
        fixture().signIn(services(), QStringLiteral("7"));
        m_dialogs = std::make_unique<DialogAnswerer>(services().dialogs());
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
        // The first album's songs, playing from its first song (which has lyrics).
        const auto album = QCoro::waitFor(services().api()->album()->album(QStringLiteral("101")));
        // Several songs are needed so that the queue has somewhere to go after the first.
        QVERIFY(album && album->songs.size() > 2);
        play()->setList(album->songs, album->songs.first().id);
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 15000);
    }
    void init() { fixture().standin().control("faults/clear"); }
    void cleanupTestCase() { m_view.reset(); }

    void theCoverOpensAndClosesThePage()
    {
        QVERIFY(!page());
        openPage();
        QQuickItem *content = inPage(QStringLiteral("playingContent"));
        // The page's own cover closes it, sliding down first.
        click(m_view.get(), findVisible(page(), QStringLiteral("playingCover")));
        QVERIFY(!services().playing()->playingShowing());
        QVERIFY(services().playing()->pageOpen());
        // content lies inside the page and is read only while the page is still open; it must not
        // be touched after the next wait, when the page is gone.
        QTRY_VERIFY(content->y() > 100);
        QTRY_VERIFY_WITH_TIMEOUT(!services().playing()->pageOpen(), 10000);
        QTRY_VERIFY(!page());
        QVERIFY(!controller());
        // Open again; the close button slides it out the same way.
        openPage();
        click(m_view.get(), inPage(QStringLiteral("playingClose")));
        QTRY_VERIFY_WITH_TIMEOUT(!services().playing()->pageOpen(), 10000);
        QVERIFY(!services().playing()->playingShowing());
    }

    void thePageNamesTheSongBesideTheDisc()
    {
        openPage();
        QQuickItem *name = inPage(QStringLiteral("playingSongName"));
        QQuickItem *singer = inPage(QStringLiteral("playingSinger"));
        QVERIFY(name && singer);
        QTRY_COMPARE(name->property("text").toString(), play()->currentSong().name);
        QCOMPARE(singer->property("text").toString(), play()->currentSong().sn);
        QVERIFY(!play()->currentSong().name.isEmpty() && !play()->currentSong().sn.isEmpty());
        QVERIFY(!name->property("truncated").toBool());
        QVERIFY(!singer->property("truncated").toBool());
        // Right of the disc and left of the lyrics, at the disc's height.
        const QRectF disc = sceneRect(inPage(QStringLiteral("playingDiscCover")));
        const QRectF lyrics = sceneRect(inPage(QStringLiteral("lrcView")));
        // Both texts must lie strictly between the disc and the lyrics, and overlap the disc's
        // span from top to bottom by at least a little.
        for (QQuickItem *text : {name, singer}) {
            const QRectF r = sceneRect(text);
            QVERIFY(r.width() > 0 && r.height() > 0);
            QVERIFY(r.left() > disc.right());
            QVERIFY(r.right() < lyrics.left());
            QVERIFY(r.top() < disc.bottom() && r.bottom() > disc.top());
        }
        // The name's column comes first and the singer's stands to the right of it without
        // overlapping.
        QVERIFY(sceneRect(name).right() <= sceneRect(singer).left());

        // The close control draws as large and as dark as the window's own close button.
        QTest::mouseMove(m_view.get(), QPoint(m_view->width() / 2, m_view->height() / 2));
        // With the pointer moved to the middle of the window, neither close button is drawn as
        // hovered; the shot is taken once that change has settled.
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        const QImage shot = m_view->grabWindow();
        const Ink close = inkOf(shot, inPage(QStringLiteral("playingClose")));
        const Ink window = inkOf(shot, inPage(QStringLiteral("windowButton_close")));
        // Without this an empty reference box would have area 0, and the size comparison below
        // would pass for any control.
        QVERIFY(!window.box.isEmpty());
        const auto area = [](const QRect &r) { return r.width() * r.height(); };
        // Three quarters of the reference area, written without a division: if the window's button
        // covers 12 by 12, or 144, the page's needs at least 108.
        QVERIFY2(area(close.box) * 4 >= area(window.box) * 3,
                 qPrintable(QStringLiteral("close %1x%2, window %3x%4")
                                .arg(close.box.width())
                                .arg(close.box.height())
                                .arg(window.box.width())
                                .arg(window.box.height())));
        // Lower means darker; up to 20 levels lighter than the window's button is allowed.
        QVERIFY2(close.darkest <= window.darkest + 20, qPrintable(QString::number(close.darkest)));
    }

    void theSungLineIsHighlightedAndFollowsThePosition()
    {
        openPage();
        LrcService *lrc = services().lrc();
        // The checks below use index 3, and one more line after it keeps the fourth from being the
        // last.
        QTRY_VERIFY_WITH_TIMEOUT(lrc->lines().size() > 4, 10000);
        // timeUs is in microseconds and the seek takes milliseconds. A fourth line at 12000000 is
        // sought at 12200, which is 200 ms into the line and so clearly past its start.
        const QList<LrcLineBo> lines = lrc->lines();
        // Into the song's fourth line.
        play()->seekTo(lines.at(3).timeUs / 1000 + 200);
        QTRY_COMPARE_WITH_TIMEOUT(lrc->highlightedIndex(), 3, 20000);
        QQuickItem *line = inPage(QStringLiteral("lrcLine_3"));
        QVERIFY(line);
        QCOMPARE(line->property("color").value<QColor>(), QColor(0x00, 0xA6, 0xA3));
        // The line before must have its plain colour back, so the highlight moved and did not just
        // spread.
        QCOMPARE(inPage(QStringLiteral("lrcLine_2"))->property("color").value<QColor>(), QColor(Qt::black));
        screenshot(QStringLiteral("now_playing"));
        // Lyrics opened mid-song know the sung line at once, before the next position report.
        LrcService opened(play());
        // A second lyrics service on the same player is created in the middle of the song and must
        // work out the line from the current position by itself.
        QCOMPARE(opened.highlightedIndex(), lrc->highlightedIndex());
        // Not exactly 3, because the song is playing and may have reached a later line by now.
        QVERIFY(opened.highlightedIndex() >= 3);
    }

    void aLongLyricLineIsShownWhole()
    {
        openPage();
        // Paused, so no position report or next song replaces the lines under test.
        if (play()->isPlaying())
            play()->playOrPause();
        LrcService *lrc = services().lrc();
        QTRY_VERIFY_WITH_TIMEOUT(lrc->lines().size() > 4, 10000);
        // All of the song's words in one line: far longer than the lyrics box is high.
        QStringList words;
        for (const LrcLineBo &line : lrc->lines())
            words << line.text.trimmed();
        const QString first = lrc->lines().first().text.trimmed();
        // A copy: only its lyrics are replaced, so the player's own song keeps the real ones for
        // the restore at the end.
        SongDetailBo song = play()->currentSong();
        // Both places marked %1 get the song's first line, so the long line at index 1 stands
        // between two short ones. Passing both texts to a single arg() call fills them in one
        // pass, so a percent sign in the lyrics is not taken for a placeholder.
        song.lrc = QStringLiteral("[00:00.00]%1\n[00:01.00]%2\n[00:02.00]%1\n").arg(first, words.join(u' '));
        lrc->fillLrc(song);
        QTRY_COMPARE(lrc->lines().size(), 3);
        QTRY_VERIFY(inPage(QStringLiteral("lrcLine_1")));
        QQuickItem *view = inPage(QStringLiteral("lrcView"));
        QQuickItem *line = inPage(QStringLiteral("lrcLine_1"));
        // More than one line means that the text wrapped; together with the height check below
        // this shows it fits the box without being cut.
        QTRY_VERIFY(line->property("lineCount").toInt() > 1);
        QVERIFY(!line->property("truncated").toBool());
        QVERIFY(line->height() <= view->height());
        // The short neighbour must not wrap, so the wrapping comes from the length of the text
        // alone.
        QCOMPARE(inPage(QStringLiteral("lrcLine_0"))->property("lineCount").toInt(), 1);
        screenshot(QStringLiteral("now_playing_long_lyric"));
        // Puts the real lyrics back for the tests that follow, which need more than four lines.
        lrc->fillLrc(play()->currentSong());
        QTRY_VERIFY(lrc->lines().size() > 4);
    }

    void clickingALyricLinePlaysFromThere()
    {
        openPage();
        LrcService *lrc = services().lrc();
        QTRY_VERIFY_WITH_TIMEOUT(lrc->lines().size() > 4, 10000);
        // Paused, so only the seek moves the position.
        if (play()->isPlaying())
            play()->playOrPause();
        QTRY_VERIFY_WITH_TIMEOUT(!play()->isPlaying(), 10000);
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        // The line in view whose time lies farthest from where the song stands.
        const QRectF view = sceneRect(inPage(QStringLiteral("lrcView")));
        int chosen = -1;
        // Below any real distance, so the first line in view is always taken; on a tie the earlier
        // line stays.
        qint64 farthest = -1;
        for (int i = 0; i < lrc->lines().size(); ++i) {
            QQuickItem *line = inPage(QStringLiteral("lrcLine_%1").arg(i));
            // A line whose centre is outside the lyrics box cannot be clicked, so it is no
            // candidate.
            if (!line || !view.contains(QPointF(centreOf(line))))
                continue;
            const qint64 away = qAbs(lrc->lines().at(i).timeMs() - play()->position());
            if (away > farthest) {
                farthest = away;
                chosen = i;
            }
        }
        QVERIFY(chosen >= 0);
        // Far more than the 300 ms allowed below, so a click without effect cannot pass. With the
        // song at 10000 and the line at 14000, the position has to move by about 4000.
        QVERIFY2(farthest > 1000, qPrintable(QString::number(farthest)));
        // Read before the click, so the target does not depend on anything the click changes.
        const qint64 target = lrc->lines().at(chosen).timeMs();
        click(m_view.get(), inPage(QStringLiteral("lrcLine_%1").arg(chosen)));
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(play()->position() - target) < 300,
                                  qPrintable(QStringLiteral("at %1, line at %2").arg(play()->position()).arg(target)),
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(lrc->highlightedIndex(), chosen, 10000);
        QVERIFY(!play()->isPlaying()); // a seek, not a play
    }

    void lyricsScrollDecisions_data()
    {
        QTest::addColumn<int>("current");
        // first and last are the lowest and highest line now in view, both -1 when there is none.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index"); // -1: stays put
        // 0 puts the line at the start of the view, 0.5 in the middle and 1 at the end; the value
        // is not checked in rows that stay put.
        QTest::addColumn<double>("alignment");
        QTest::newRow("all lines in view") << 5 << 0 << 9 << 10 << -1 << 0.0;
        QTest::newRow("near the start, at the start") << 1 << 0 << 5 << 20 << -1 << 0.0;
        QTest::newRow("middle") << 10 << 0 << 5 << 20 << 10 << 0.5;
        QTest::newRow("back near the start") << 1 << 8 << 13 << 20 << 0 << 0.0;
        QTest::newRow("near the end") << 19 << 8 << 13 << 20 << 19 << 1.0;
        QTest::newRow("at the end, in view") << 18 << 14 << 19 << 20 << -1 << 0.0;
        QTest::newRow("nothing visible") << 3 << -1 << -1 << 20 << -1 << 0.0;
    }
    void lyricsScrollDecisions()
    {
        QFETCH(int, current);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(double, alignment);
        // A static function, so no page is needed. A result without an index means no scrolling,
        // which the default of -1 below turns into the value the rows use.
        const QVariantMap target = PlayingController::lrcScrollTarget(current, first, last, count);
        QCOMPARE(target.value(QStringLiteral("index"), -1).toInt(), index);
        if (index >= 0)
            QCOMPARE(target.value(QStringLiteral("alignment")).toDouble(), alignment);
    }

    void theLikeFillsAtOnceAndRollsBack()
    {
        openPage();
        // Paused, so no next song changes what is liked meanwhile.
        if (play()->isPlaying())
            play()->playOrPause();
        // The test works from either state, so it starts from what the service holds and expects
        // the opposite after one click.
        const bool before = likedAtTheService();
        QTRY_COMPARE_WITH_TIMEOUT(play()->liked(), before, 20000); // the like state of the song has arrived
        QQuickItem *like = inPage(QStringLiteral("playingLike"));
        click(m_view.get(), like);
        // No retry: the flag must turn before the service has answered.
        QCOMPARE(play()->liked(), !before);
        QTRY_COMPARE_WITH_TIMEOUT(likedAtTheService(), !before, 20000);
        // Nothing to wait for: the point is that the service's answer rolls nothing back.
        QTest::qWait(500);
        QCOMPARE(play()->liked(), !before); // the server agreed
        // The fault has to hit the second click. If the song was liked at first, the first click
        // removed the like and the second adds it again, hence addmusic; otherwise the second one
        // removes it.
        fault({{"path", before ? "/Palbum/addmusic" : "/Palbum/removeLikeAlbum"}, {"status", 500}});
        click(m_view.get(), like);
        // The flag turns at once even though the request is going to fail; the refusal then brings
        // back the state from before this click, which is !before.
        QCOMPARE(play()->liked(), before);
        QTRY_COMPARE_WITH_TIMEOUT(play()->liked(), !before, 20000);
    }

    void addingToAnAlbumCreatesAndAdds()
    {
        openPage();
        QSignalSpy toasts(services().toasts(), &ToastUtil::toastRequested);
        // Drops what earlier tests sent, so that the counts below belong to this one.
        fixture().standin().control("requests/clear");
        click(m_view.get(), inPage(QStringLiteral("playingAddAlbum")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_view->contentItem(), QStringLiteral("addAlbumCreate")), 10000);
        // The picker stands inside the window, its caption whole.
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        QQuickItem *create = findVisible(m_view->contentItem(), QStringLiteral("addAlbumCreate"));
        QQuickItem *picker = popupAround(create);
        // Being different from the tile shows that the climb found an enclosing pop-up to measure.
        QVERIFY(picker && picker != create);
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(m_view->size())).contains(sceneRect(picker)),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(sceneRect(picker).x())
                                .arg(sceneRect(picker).y())
                                .arg(sceneRect(picker).width())
                                .arg(sceneRect(picker).height())));
        QQuickItem *caption = findVisible(create, QStringLiteral("tileTitle"));
        QVERIFY(caption);
        QTRY_VERIFY(!caption->property("truncated").toBool());
        // The picker must not cover the button that opened it.
        QVERIFY(!sceneRect(picker).intersects(sceneRect(inPage(QStringLiteral("playingAddAlbum")))));
        screenshot(QStringLiteral("now_playing_add_album"));
        // "Create", then the name dialog dismissed: nothing is sent, no notice.
        click(m_view.get(), findVisible(m_view->contentItem(), QStringLiteral("addAlbumCreate")));
        QTRY_VERIFY(services().albumDialogs()->createShown());
        services().albumDialogs()->dismissCreate();
        // Nothing to wait for: the point is that no request and no notice come.
        QTest::qWait(300);
        QVERIFY(requests(QStringLiteral("/Palbum/addAlbum")).isEmpty());
        QCOMPARE(toasts.size(), 0);
        // Again with a name: the album is made and the song put into it.
        click(m_view.get(), inPage(QStringLiteral("playingAddAlbum")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_view->contentItem(), QStringLiteral("addAlbumCreate")), 10000);
        click(m_view.get(), findVisible(m_view->contentItem(), QStringLiteral("addAlbumCreate")));
        QTRY_VERIFY(services().albumDialogs()->createShown());
        QVERIFY(services().albumDialogs()->submitCreate(QStringLiteral("  road songs ")));
        QTRY_COMPARE_WITH_TIMEOUT(toasts.size(), 1, 20000);
        QCOMPARE(toasts.last().at(0).toString(), Strings::get(QStringLiteral("did_favorite")));
        // One request in all since the clearing above.
        QCOMPARE(requests(QStringLiteral("/Palbum/addAlbum")).size(), 1); // none from the dismissed name
        const auto created = QCoro::waitFor(services().api()->album()->createdAlbum());
        QVERIFY(created && !created->isEmpty());
        // Read back from the service and not from the program's state, taking the last album of
        // the list as the new one.
        const auto album = QCoro::waitFor(services().api()->album()->album(created->last().id));
        QVERIFY(album && album->songs.size() == 1);
        QCOMPARE(album->songs.first().id, play()->currentSongId());

        // Signed out, the button asks for a sign-in instead of showing albums.
        int asked = 0;
        LoginDialog *login = services().loginDialog();
        // The lambda refers to the local asked, so the connection must be cut before the function
        // ends. As in the other sign-in counter, the dialog is closed from a zero timer and only
        // its opening counts.
        auto counting = connect(login, &LoginDialog::shownChanged, this, [&asked, login] {
            if (!login->shown())
                return;
            ++asked;
            QTimer::singleShot(0, login, &LoginDialog::close);
        });
        signOutQuietly();
        click(m_view.get(), inPage(QStringLiteral("playingAddAlbum")));
        QTRY_COMPARE(asked, 1);
        QVERIFY(!findVisible(m_view->contentItem(), QStringLiteral("addAlbum")));
        // The close is still queued when the count arrives, so the handler stays connected until
        // the dialog has gone.
        QTRY_VERIFY(!login->shown());
        disconnect(counting);
        // Later tests expect the same user as initTestCase signed in.
        fixture().signIn(services(), QStringLiteral("7"));
    }

    void theDownloadButtonFollowsTheService()
    {
        openPage();
        const QString song = play()->currentSongId();
        // A precondition: the song must not be on disk yet, or there would be nothing to start.
        QVERIFY(!services().downloads()->isDownload(song));
        QQuickItem *button = inPage(QStringLiteral("playingDownload"));
        QCOMPARE(button->property("busy").toBool(), false);
        QCOMPARE(button->property("badge").toString(), QString());
        // Cancelled: nothing starts.
        m_dialogs->answerWith(DialogAnswerer::Answer::cancel);
        QSignalSpy closed(services().dialogs(), &GetUtil::dialogClosed);
        click(m_view.get(), button);
        // The cancelled dialog has to be gone before the quiet wait begins, otherwise the wait
        // would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        // Nothing to wait for: the point is that no download starts.
        QTest::qWait(400);
        QVERIFY(services().downloads()->downloadingId().isEmpty());
        m_dialogs->answerWith(DialogAnswerer::Answer::confirm);
        // A slow file, so the spinner can be seen.
        fault({{"path", "/content/audio/*"}, {"delayMs", 1500}, {"times", 1}});
        // The delay of 1500 ms applies to one audio request only; it keeps the download running
        // long enough for the polling below to see the busy state.
        click(m_view.get(), button);
        QTRY_COMPARE_WITH_TIMEOUT(services().downloads()->downloadingId(), song, 20000);
        QTRY_VERIFY(button->property("busy").toBool());
        // The spinner reads at its box's full 20 px, not shrunk by the style's padding.
        QQuickItem *spinner = findVisible(button, QStringLiteral("circleBusy"));
        QVERIFY(spinner);
        // Measures the part the style draws inside the control, because the control's own size
        // would include the padding.
        QQuickItem *wheel = spinner->property("contentItem").value<QQuickItem *>();
        QVERIFY(wheel);
        // Two pixels of slack below the full 20.
        QVERIFY2(wheel->width() >= 18 && wheel->height() >= 18, qPrintable(QString::number(wheel->width())));
        QTRY_VERIFY_WITH_TIMEOUT(services().downloads()->isDownload(song), 20000);
        QTRY_VERIFY(!button->property("busy").toBool());
        // The badge was empty before the download, so any text in it now marks the finished one.
        QTRY_VERIFY(!button->property("badge").toString().isEmpty());
    }

    void theShareDialogShowsTheLinkAsAQrCode()
    {
        openPage();
        const QString song = play()->currentSongId();
        click(m_view.get(), inPage(QStringLiteral("playingShare")));
        QVERIFY(services().shareDialog()->shown());
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("shareQrCode")), 10000);
        const QString link = services().shareDialog()->controller()->link();
        // The expected link is asked of the service separately for the same song, so the dialog is
        // not compared with itself.
        QCOMPARE(link, fixture().standin().api("/pcsong/sharing", {{"songid", song}}).json.value("link").toString());
        // Notices show over dialogs: one left from an earlier step would cover the code.
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("toast")), 10000);
        screenshot(QStringLiteral("share"));
        // The code on screen reads back as the link, nothing added.
        QQuickItem *code = item(QStringLiteral("shareQrCode"));
        const QRectF area = code->mapRectToScene(code->boundingRect());
        const QString file = QDir(QStringLiteral(SCREENSHOT_DIR)).filePath(QStringLiteral("share_code.png"));
        // Cuts the code out of the window shot and enlarges it to 600 by 600 so that the reader
        // has enough pixels for each module.
        QVERIFY(m_view->grabWindow().copy(area.toRect()).scaled(600, 600).save(file));
        // Needs the zbarimg program on the path. The raw option leaves out the code type before
        // the text, and waitForFinished is also false if the program cannot be started.
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        QVERIFY(zbar.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), link);
        // A click beside the card closes it and lets its controller go.
        QPointer<ShareController> was = services().shareDialog()->controller();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 300));
        QTRY_VERIFY(!services().shareDialog()->shown());
        // The QPointer turns null once the controller is destroyed, which may come a little after
        // the dialog is hidden.
        QTRY_VERIFY(!was);
    }

    // The back action (Escape) closes each of the program's own dialogs; in the album name
    // dialog a word still being composed is put away first.
    void escapeClosesTheDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("share") << "share" << QByteArray();
        QTest::newRow("sign-in") << "sign-in" << QByteArray();
        QTest::newRow("album name") << "album name" << QByteArray();
        // The only row that needs two Escapes, one for the letters and one for the dialog.
        QTest::newRow("album name, a word under way") << "album name" << QByteArray("ba");
    }
    void escapeClosesTheDialogs()
    {
        QFETCH(QString, dialog);
        QFETCH(QByteArray, typed);
        openPage();
        std::function<bool()> shown;
        QString host;
        // Shared with the coroutine, which writes to it after the dialog closes, so it stays valid
        // whichever side finishes last. The outer optional tells whether an answer has come, the
        // inner one whether it holds a name.
        auto named = std::make_shared<std::optional<std::optional<QString>>>();
        if (dialog == QLatin1String("share")) {
            services().shareDialog()->open(play()->currentSongId());
            shown = [] { return services().shareDialog()->shown(); };
            host = QStringLiteral("shareDialogHost");
        } else if (dialog == QLatin1String("sign-in")) {
            services().loginDialog()->show();
            shown = [] { return services().loginDialog()->shown(); };
            host = QStringLiteral("loginDialogHost");
        } else {
            // Not awaited, since the answer comes only after the Escape below. A QCoro task starts
            // running when it is called, so the dialog is already shown when the function returns.
            askForAlbumName(named);
            shown = [] { return services().albumDialogs()->createShown(); };
            host = QStringLiteral("createAlbumDialog");
        }
        QVERIFY(shown());
        QTRY_VERIFY(item(host));
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        // Null for the share and sign-in rows, whose dialogs have no such field.
        QQuickItem *field = item(QStringLiteral("createAlbumField"));
        if (field)
            QTRY_VERIFY(field->hasActiveFocus());
        if (!typed.isEmpty()) {
            // The input method object is reached through a property of the field's parent; its
            // latinBuffer holds the letters typed but not yet turned into a word.
            QObject *ime = field->parentItem()->property("ime").value<QObject *>();
            QVERIFY(ime);
            for (const char c : typed)
                QTest::keyClick(m_view.get(), c);
            QTRY_VERIFY(!ime->property("latinBuffer").toString().isEmpty());
            QTest::keyClick(m_view.get(), Qt::Key_Escape);
            QVERIFY(ime->property("latinBuffer").toString().isEmpty());
            // The first Escape must stop at the composed letters and leave the dialog open.
            QVERIFY(shown());
        }
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!shown());
        // The item must be gone as well, so that the next row does not begin with an old dialog on
        // screen.
        QTRY_VERIFY(!item(host));
        if (dialog == QLatin1String("album name")) {
            QTRY_VERIFY(named->has_value());
            // The first star goes through the shared pointer and the second through the outer
            // optional, leaving the inner one, which must be empty.
            QCOMPARE(**named, std::optional<QString>()); // dismissed: no name
        }
    }

    // The input method's hint stands beside the album name dialog, over none of its parts.
    void theInputHintLeavesTheNameDialogFree()
    {
        auto named = std::make_shared<std::optional<std::optional<QString>>>();
        askForAlbumName(named);
        QTRY_VERIFY(item(QStringLiteral("createAlbumDialog")));
        QQuickItem *field = item(QStringLiteral("createAlbumField"));
        // The focus has to have arrived by itself first; otherwise it could come in late and blur
        // the step of taking it away and giving it back.
        QTRY_VERIFY(field->hasActiveFocus());
        // The field takes focus afresh, as a click into it does.
        field->setFocus(false);
        QVERIFY(!field->hasActiveFocus());
        field->forceActiveFocus();
        QTRY_VERIFY(item(QStringLiteral("imeHintText")));
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        // The whole pop-up is measured, not just the text in it, because its frame could cover the
        // dialog too.
        QQuickItem *hint = popupAround(item(QStringLiteral("imeHintText")));
        QVERIFY(hint);
        const QRectF box = sceneRect(hint);
        QVERIFY2(
            QRectF(QPointF(0, 0), QSizeF(m_view->size())).contains(box),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        // The name of the part doubles as the failure message, so it shows which one is covered.
        for (const char *part : {"createAlbumButton", "createAlbumField", "createAlbumCard"})
            QVERIFY2(!box.intersects(sceneRect(item(QString::fromLatin1(part)))), part);
        screenshot(QStringLiteral("create_album_hint"));
        services().albumDialogs()->dismissCreate();
        // Waits for the coroutine to receive the dismissal, so that it does not run on into the
        // next test.
        QTRY_VERIFY(named->has_value());
        QTRY_VERIFY(!item(QStringLiteral("imeHintText")));
    }

    void shareFailuresShowTheErrorView()
    {
        // An unknown song: the server refuses.
        services().shareDialog()->open(QStringLiteral("999999"));
        // Cast to int so that a failure prints the two states as numbers.
        QTRY_COMPARE_WITH_TIMEOUT(int(services().shareDialog()->controller()->status()), int(LoadStatus::error), 10000);
        QTRY_VERIFY(item(QStringLiteral("loadStateError")));
        services().shareDialog()->close();
        // Codes hold at most a few thousand bytes; a longer link cannot be drawn.
        QVERIFY(QrCodeItem::encode(QStringLiteral("https://example.org/s?id=1")));
        // The length is well beyond what the largest code can take, so encoding has to report
        // failure and not cut the text short.
        QVERIFY(!QrCodeItem::encode(QString(5000, u'x')));
        // Empty text yields no code either.
        QVERIFY(!QrCodeItem::encode(QString()));
    }
};

QTEST_MAIN(TestNowPlaying)
#include "tst_now_playing.moc"
