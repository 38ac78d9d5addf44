/*
 * Simulates mouse, wheel and key input on the bar, its volume popup and the queue panel, then
 * checks the visible items and the play service behind them. One window and one set of services
 * serve the whole class, and Qt Test runs the slots in declaration order, so state carries over.
 * The first checks need a run in which nothing has played; the button test then queues s1 to s3
 * and leaves music playing for the seek test. The queue tests work on what the earlier ones left,
 * and the clearing test empties the queue near the end. Slots that open a popup close it again.
 */
#include "menksoft/app_strings.h"
#include "page/download_actions.h"
#include "util/duration_util.h"
#include "frame_test_util.h"
#include "local_songs.h"
#include "service/play_service.h"
#include "controller/playing.h"
#include "service/lrc_service.h"
#include "service/seek_bar_controller.h"
#include "util/get_util.h"
#include "playback/fake_audio_player.h"

#include <QSignalSpy>
#include <QWheelEvent>
#include <QQmlEngine>

#include <QScopeGuard>

using namespace frametest;

namespace {
// The icon font's glyphs (tools/fonts/icons.tsv) the bar's buttons show.
const QString playGlyph = QStringLiteral("\uf11f");
const QString pauseGlyph = QStringLiteral("\uf120");
const QString repeatAllGlyph = QStringLiteral("\uf10d");
const QString repeatOneGlyph = QStringLiteral("\uf10e");
const QString shuffleGlyph = QStringLiteral("\uf10f");
const QString volumeGlyph = QStringLiteral("\uf110");
const QString volumeOffGlyph = QStringLiteral("\uf121");
}

// The playing bar and the queue panel against the real play queue service, playing local
// files through the null audio output.
class TestPlayingBar : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;

    QQuickItem *root() { return m_view->rootObject(); }
    // Pop-ups live in the window's overlay, beside the root object.
    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    // The named item must be visible: item() gives null otherwise, and the result is dereferenced
    // at once.
    QString glyphOf(const QString &name) { return item(name)->property("glyph").toString(); }
    PlayService *play() { return frametest::services().play(); }

    // Ids in queue order, joined by spaces, so one comparison checks both membership and order. An
    // empty queue gives an empty string, which compares equal to QString().
    static QString queueIds()
    {
        QStringList ids;
        for (const SongBo &s : frametest::services().play()->queue())
            ids << s.id;
        return ids.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    // Qt Test runs this once before all other slots and skips them if it fails, so the tests can
    // use m_view without checking it.
    void initTestCase()
    {
        failOnQmlErrors();
        prepareStores();
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(root());
    }

    // Runs before each test function and each data row, so the check is asked for anew every time
    // and not just in initTestCase().
    void init() { failOnQmlErrors(); }

    // The bars must drive the very services the rest of the program uses.
    void qmlSingletonsAreTheProgramsServices()
    {
        auto *engine = m_view->engine();
        // Compares addresses, not types: an instance the engine had built for itself would fail
        // here. A name not registered under Varuno 1.0 has no instance to give and fails as well.
        auto same = [engine](const char *name, QObject *service) {
            return engine->singletonInstance<QObject *>(qmlTypeId("Varuno", 1, 0, name)) == service;
        };
        QVERIFY(same("PlayService", frametest::services().play()));
        QVERIFY(same("SeekBarController", frametest::services().seekBar()));
        QVERIFY(same("DownloadService", frametest::services().downloads()));
        QVERIFY(same("LrcService", frametest::services().lrc()));
    }

    // Runs first: nothing has played in this program's own settings and database.
    void beforeAnythingPlayedTheBarShowsThePlaceholder()
    {
        QCOMPARE(play()->currentSongId(), QString());
        QCOMPARE(item(QStringLiteral("positionText"))->property("text").toString(), QStringLiteral("00:00"));
        QCOMPARE(item(QStringLiteral("durationText"))->property("text").toString(), QStringLiteral("05:00"));
        QCOMPARE(glyphOf(QStringLiteral("playPauseButton")), playGlyph);
        QCOMPARE(glyphOf(QStringLiteral("modeButton")), repeatAllGlyph);
    }

    void buttonsDriveThePlayQueue()
    {
        // Added in the order s1, s2, s3, so the newest-first queue expected below is "s3 s2 s1".
        QVERIFY(addDownloads({{QStringLiteral("s1"), QStringLiteral("one"), QStringLiteral("a")},
                              {QStringLiteral("s2"), QStringLiteral("two"), QStringLiteral("b")},
                              {QStringLiteral("s3"), QStringLiteral("three"), QStringLiteral("c")}}));
        QTRY_COMPARE(frametest::services().downloads()->downloads().size(), 3);
        // The downloads page's order (newest first) becomes the queue.
        frametest::services().downloadActions()->playAll(QStringLiteral("s2"));
        QCOMPARE(queueIds(), QStringLiteral("s3 s2 s1"));
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
        QTRY_COMPARE(glyphOf(QStringLiteral("playPauseButton")), pauseGlyph);

        struct Step
        {
            const char *button;
            const char *current;
        };
        // Starts at s2 in the queue s3 s2 s1. Next goes to s1, the last; next again wraps to s3,
        // the first; previous wraps back to s1; previous again reaches s2. Both ends are crossed,
        // once in each direction.
        for (const Step &s : {Step{"nextButton", "s1"}, Step{"nextButton", "s3"}, Step{"previousButton", "s1"},
                              Step{"previousButton", "s2"}}) {
            click(m_view.get(), item(QString::fromLatin1(s.button)));
            // The current song must change within the click itself, so this is not polled. Only
            // the start of playback is awaited, and the next click comes after that song really
            // plays.
            QCOMPARE(play()->currentSongId(), QString::fromLatin1(s.current));
            QTRY_VERIFY2_WITH_TIMEOUT(play()->isPlaying(), s.current, 20000);
        }
        click(m_view.get(), item(QStringLiteral("playPauseButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!play()->isPlaying(), 20000);
        QTRY_COMPARE(glyphOf(QStringLiteral("playPauseButton")), playGlyph);
        // Resumes playback, because the seek test that follows begins by waiting for a playing
        // song.
        click(m_view.get(), item(QStringLiteral("playPauseButton")));
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
    }

    void draggingTheSeekBarSeeksOnceOnRelease()
    {
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
        // Waits for a real length. With 100 to 130 s, the drag target at 0.6 of the slider lies at
        // roughly 60 to 78 s, which the check on the dragged position relies on.
        QTRY_VERIFY_WITH_TIMEOUT(play()->duration() > 100000 && play()->duration() < 130000, 20000);
        QQuickItem *slider = item(QStringLiteral("seekSlider"));
        QQuickItem *handle = slider->property("handle").value<QQuickItem *>();
        QVERIFY(handle);
        QList<qint64> jumps;
        qint64 last = play()->position();
        // Records seeks: ordinary playback moves the position in small steps, so a change of more
        // than 5000 ms between two reports counts as a jump. From 3000 to 3500 adds nothing; from
        // 3500 to 70000 adds 70000.
        const auto watch = connect(play(), &PlayService::positionChanged, this, [&] {
            if (qAbs(play()->position() - last) > 5000)
                jumps << play()->position();
            last = play()->position();
        });
        // The lambda above holds references to jumps and last. A failing QVERIFY returns early
        // from the function, so the guard cuts the connection on every way out, before those
        // locals are destroyed.
        const auto unwatch = qScopeGuard([watch] { disconnect(watch); });
        // A seek would show in the player's next position reports: two of them are awaited.
        const auto twoReports = [this] {
            // A fresh spy per call, so only reports that arrive from now on are counted.
            QSignalSpy reports(play(), &PlayService::positionChanged);
            QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 2, 10000);
        };

        const QPoint start = centreOf(handle);
        const int y = start.y();
        // Mouse events take window coordinates, while the slider's own x is relative to its
        // parent.
        const qreal x0 = slider->mapToScene(QPointF(0, 0)).x();
        const int target = int(x0 + slider->width() * 0.6);
        QTest::mousePress(m_view.get(), Qt::LeftButton, Qt::NoModifier, start);
        // Moves in steps of 20 pixels, as a hand would drag, and the extra move after the loop
        // lands exactly on the target whatever the remainder.
        for (int x = start.x() + 10; x < target; x += 20)
            QTest::mouseMove(m_view.get(), QPoint(x, y));
        QTest::mouseMove(m_view.get(), QPoint(target, y));
        twoReports();
        QVERIFY(frametest::services().seekBar()->isSeeking());
        // The seek bar keeps its own position during a drag, apart from the player's; this is the
        // value the release must seek to.
        const qint64 dragged = frametest::services().seekBar()->position();
        QVERIFY2(dragged > 60000, qPrintable(QString::number(dragged)));
        // The music did not move and the elapsed time still shows it.
        QVERIFY(jumps.isEmpty());
        // The song has played for seconds only, so a position below 20 s cannot be mistaken for
        // the dragged one above 60 s.
        QVERIFY(play()->position() < 20000);
        QCOMPARE(item(QStringLiteral("positionText"))->property("text").toString(),
                 DurationUtil::mmss(play()->position()));
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(target, y));
        QTRY_VERIFY(!frametest::services().seekBar()->isSeeking());
        QTRY_COMPARE_WITH_TIMEOUT(jumps.size(), 1, 20000);
        // The music plays on between the seek and its first report, hence the two seconds of
        // tolerance.
        QVERIFY2(qAbs(jumps.first() - dragged) < 2000, qPrintable(QString::number(jumps.first())));
        // No second seek follows.
        twoReports();
        QCOMPARE(jumps.size(), 1);
    }

    void modeButtonCyclesItsIcon()
    {
        // repeat -> repeat one -> shuffle -> repeat
        const QStringList glyphs{repeatAllGlyph, repeatOneGlyph, shuffleGlyph, repeatAllGlyph};
        // Works from whatever mode is set: the mode's number is the index into glyphs. Starting at
        // 0, the three clicks give 1, 2 and 0, so the mode ends where it began.
        const int first = int(play()->playMode());
        QCOMPARE(glyphOf(QStringLiteral("modeButton")), glyphs[first]);
        const QString current = play()->currentSongId();
        for (int i = 1; i <= 3; ++i) {
            click(m_view.get(), item(QStringLiteral("modeButton")));
            QCOMPARE(int(play()->playMode()), (first + i) % 3);
            QCOMPARE(glyphOf(QStringLiteral("modeButton")), glyphs[(first + i) % 3]);
        }
        // Changing the mode must not change the song.
        QCOMPARE(play()->currentSongId(), current);
    }

    void volumeSliderAtZeroShowsVolumeOff()
    {
        QCOMPARE(glyphOf(QStringLiteral("volumeButton")), volumeGlyph);
        click(m_view.get(), item(QStringLiteral("volumeButton")));
        QTRY_VERIFY(item(QStringLiteral("volumeSlider")));
        QQuickItem *slider = item(QStringLiteral("volumeSlider"));
        // An empty result means the window has settled. The points below are mapped only then,
        // since a popup still moving would leave them out of date.
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString()); // the popup in its place
        // One pixel inside the edge, as a y equal to the height would already miss the slider. The
        // slider is vertical, with zero at the bottom.
        const QPoint bottom = slider->mapToScene(QPointF(slider->width() / 2, slider->height() - 1)).toPoint();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, bottom);
        QTRY_COMPARE(play()->volume(), 0.0);
        QCOMPARE(glyphOf(QStringLiteral("volumeButton")), volumeOffGlyph);
        const QPoint top = slider->mapToScene(QPointF(slider->width() / 2, 1)).toPoint();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, top);
        QTRY_COMPARE(play()->volume(), 1.0);
        QCOMPARE(glyphOf(QStringLiteral("volumeButton")), volumeGlyph);
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("volumeSlider")));
    }

    // Each wheel notch over the volume slider moves the volume by five per cent, never past
    // either end; the start volume and the notches (up > 0) per row.
    void theWheelOverTheVolumeSliderChangesTheVolume_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("notches");
        QTest::addColumn<double>("expected");
        QTest::newRow("one up") << 0.5 << 1 << 0.55;
        QTest::newRow("one down") << 0.5 << -1 << 0.45;
        QTest::newRow("three down") << 0.5 << -3 << 0.35;
        // 0.98 + 0.05 would be 1.03 and is held at 1.0; in the next row 0.02 - 0.05 would be -0.03
        // and is held at 0.
        QTest::newRow("up at the top") << 0.98 << 1 << 1.0;
        QTest::newRow("down at the bottom") << 0.02 << -1 << 0.0;
    }
    void theWheelOverTheVolumeSliderChangesTheVolume()
    {
        QFETCH(double, start);
        QFETCH(int, notches);
        QFETCH(double, expected);
        play()->setVolume(start);
        click(m_view.get(), item(QStringLiteral("volumeButton")));
        QTRY_VERIFY(item(QStringLiteral("volumeSlider")));
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        const QPoint over = centreOf(item(QStringLiteral("volumeSlider")));
        for (int i = 0; i < qAbs(notches); ++i) {
            // An angle delta of 120 is one notch of an ordinary wheel, positive for up. One event
            // is sent per notch, so the row with -3 sends three events of -120.
            QWheelEvent e(over, m_view->mapToGlobal(over), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_view.get(), &e);
        }
        // Steps of 0.05 are not exact in binary, so the result is compared with a small tolerance.
        QTRY_VERIFY2(qAbs(play()->volume() - expected) < 1e-6, qPrintable(QString::number(play()->volume())));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("volumeSlider")));
        // Puts back the full volume that the previous test left, so no row affects later tests.
        play()->setVolume(1.0);
    }

    void queuePanelHighlightsTheCurrentSongAndRemovesOthers()
    {
        const QList<SongBo> queue = play()->queue();
        // Keeps the same songs but fixes s2 as the current one, so the rows checked below do not
        // depend on where earlier tests stopped.
        play()->setList(queue, QStringLiteral("s2"));
        QCOMPARE(play()->currentSongId(), QStringLiteral("s2"));
        click(m_view.get(), item(QStringLiteral("queueButton")));
        QTRY_VERIFY(item(QStringLiteral("playingList")));
        QQuickItem *panel = item(QStringLiteral("playingList"));
        QTRY_VERIFY(findVisible(panel, QStringLiteral("queueRow_s1")));
        QQuickItem *current = findVisible(panel, QStringLiteral("queueRow_s2"));
        QQuickItem *other = findVisible(panel, QStringLiteral("queueRow_s1"));
        QVERIFY(current->property("selected").toBool());
        QVERIFY(!other->property("selected").toBool());
        // findAll also returns hidden items, so the current row must have no menu button at all,
        // not merely an invisible one.
        QVERIFY(findAll(current, QStringLiteral("queueMenuButton")).isEmpty());
        // The current song's row does nothing when clicked.
        click(m_view.get(), current);
        QCOMPARE(play()->currentSongId(), QStringLiteral("s2"));

        QQuickItem *menuButton = findVisible(other, QStringLiteral("queueMenuButton"));
        QVERIFY(menuButton);
        click(m_view.get(), menuButton);
        QTRY_VERIFY(item(QStringLiteral("menuEntry_delete")));
        QVERIFY(item(QStringLiteral("menuEntry_listen")));
        click(m_view.get(), item(QStringLiteral("menuEntry_delete")));
        QCOMPARE(queueIds(), QStringLiteral("s3 s2"));
        // Looked up again by name instead of through the pointer other, whose row goes away with
        // its song.
        QTRY_VERIFY(!findVisible(panel, QStringLiteral("queueRow_s1")));

        click(m_view.get(), findVisible(panel, QStringLiteral("queueRow_s3")));
        QCOMPARE(play()->currentSongId(), QStringLiteral("s3"));
        QTRY_VERIFY(findVisible(panel, QStringLiteral("queueRow_s3"))->property("selected").toBool());
        // s2 is no longer current, so its row now gets the menu button. The queue stays at "s3 s2"
        // with s3 current, which leaves the next test exactly one such button to find.
        QTRY_VERIFY(findVisible(panel, QStringLiteral("queueMenuButton")));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("playingList")));
    }

    // A row's menu opening puts the button's tooltip away, so the tip never covers the menu.
    void aRowMenuPutsTheTooltipAway()
    {
        click(m_view.get(), item(QStringLiteral("queueButton")));
        QTRY_VERIFY(item(QStringLiteral("playingList")));
        QTRY_VERIFY(item(QStringLiteral("queueMenuButton")));
        QQuickItem *button = item(QStringLiteral("queueMenuButton"));
        // The tooltip is made when the pointer first comes.
        QVERIFY(!button->findChild<QObject *>(QStringLiteral("iconTooltip")));
        QTest::mouseMove(m_view.get(), centreOf(button));
        QTRY_VERIFY(button->findChild<QObject *>(QStringLiteral("iconTooltip")));
        QObject *tip = button->findChild<QObject *>(QStringLiteral("iconTooltip"));
        QTRY_VERIFY_WITH_TIMEOUT(tip->property("opened").toBool(), 5000);
        click(m_view.get(), button);
        QTRY_VERIFY(item(QStringLiteral("menuEntry_delete")));
        // A Qt Quick popup stays visible while its exit transition runs, so this waits until the
        // tip is wholly gone.
        QTRY_VERIFY(!tip->property("visible").toBool());
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        // Checked again once all is still: the pointer rests on the button yet, and the tip must
        // not have come back.
        QVERIFY(!tip->property("opened").toBool());
        // The first Escape closes only the menu. Its end is awaited before the second, which is
        // then left for the panel.
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("menuEntry_delete")));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("playingList")));
    }

    // Clearing asks first; the dialog stands over the open panel and its buttons are pressed
    // as a listener would. Cancelled nothing changes; confirmed the queue is gone for good.
    void clearingTheQueueAsksFirst()
    {
        const QList<SongBo> queued = play()->queue();
        const QString before = queueIds();
        QVERIFY(!queued.isEmpty());
        const QString current = play()->currentSongId();
        QSignalSpy opened(services().dialogs(), &GetUtil::dialogOpened);
        click(m_view.get(), item(QStringLiteral("queueButton")));
        QTRY_VERIFY(item(QStringLiteral("queueClear")));
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        // Opens the dialog and leaves it open for the caller to answer. The spy is emptied each
        // time, so the second call again expects exactly one signal, and the final wait lets the
        // buttons reach their place before they are clicked.
        const auto ask = [&] {
            click(m_view.get(), item(QStringLiteral("queueClear")));
            QTRY_COMPARE(opened.size(), 1);
            opened.clear();
            const QVariantMap dialog = services().dialogs()->dialog(services().dialogs()->topDialog());
            QCOMPARE(dialog.value(QStringLiteral("content")).toString(),
                     Strings::get(QStringLiteral("clear_queue_warning")));
            QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        };

        ask();
        click(m_view.get(), item(QStringLiteral("dialogCancel")));
        QTRY_COMPARE(services().dialogs()->openCount(), 0);
        QCOMPARE(queueIds(), before);
        QCOMPARE(play()->currentSongId(), current);

        ask();
        click(m_view.get(), item(QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(services().dialogs()->openCount(), 0);
        QCOMPARE(queueIds(), QString());
        QCOMPARE(play()->currentSongId(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!play()->isPlaying(), 20000);
        QQuickItem *panel = item(QStringLiteral("playingList"));
        QVERIFY(panel);
        QTRY_VERIFY(findAll(panel, QStringLiteral("queueMenuButton")).isEmpty());
        QVERIFY(!item(QStringLiteral("queueClear"))); // nothing left to clear
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("playingList")));

        // Started again on the same home, the queue is still empty.
        auto *player = new FakeAudioPlayer;
        std::unique_ptr<Services> again = fixture().services([player] { return player; });
        PlayService *restarted = again->play();
        QVERIFY(restarted->queue().isEmpty());
        QCOMPARE(restarted->currentSongId(), QString());
        // Play after a clear does not bring back the song the paused player still holds.
        restarted->setList(queued, queued.first().id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(player->status()), toString(PlayerStatus::playing), 20000);
        // Clearing pauses the player instead of stopping it, so the playOrPause() below meets a
        // player that could resume; with an empty queue it must stay paused.
        restarted->clearQueue();
        QCOMPARE(toString(player->status()), toString(PlayerStatus::paused));
        restarted->playOrPause();
        QCOMPARE(toString(player->status()), toString(PlayerStatus::paused));
        QVERIFY(restarted->queue().isEmpty());
    }

    void coverShowsTheDirectionOfTheNowPlayingPage()
    {
        QQuickItem *cover = item(QStringLiteral("playingCover"));
        // The arrow is hidden until the pointer comes, so findVisible would not find it yet.
        QQuickItem *arrow = findAll(cover, QStringLiteral("coverArrow")).value(0);
        QVERIFY(!arrow->isVisible());
        QTest::mouseMove(m_view.get(), centreOf(cover));
        QTRY_VERIFY(arrow->isVisible());
        QCOMPARE(arrow->rotation(), -90.0);
        services().playing()->setPlayingShowing(true);
        // The arrow turns at once with the page's state, from -90 to 90 degrees, so no wait is
        // needed.
        QCOMPARE(arrow->rotation(), 90.0);
        services().playing()->setPlayingShowing(false);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here to be
// compiled.
QTEST_MAIN(TestPlayingBar)
#include "tst_playing_bar.moc"
