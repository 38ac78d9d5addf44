#include "controller/desktop_keys.h"
#include "controller/navigation.h"
#include "controller/playing.h"
#include "page/download_actions.h"
#include "frame_test_util.h"
#include "local_songs.h"
#include "main/page_table.h"
#include "service/play_service.h"

#include <QSignalSpy>

using namespace frametest;

// The desktop's keys and the mouse's back button on the real window, playing local files
// through the null audio output.
class TestKeyboard : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;

    PlayService *play() { return frametest::services().play(); }
    Router *router() { return frametest::services().router(); }
    QQuickItem *focused() { return m_view->activeFocusItem(); }
    // Sent as the window system would, for keys QTest cannot spell (the media keys) too.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(m_view.get(), &press);
        QCoreApplication::sendEvent(m_view.get(), &release);
    }
    // The route stack with one more screen on it, shown.
    void openAScreen()
    {
        frametest::services().pages()->to(VarunoPage::scanHelp);
        QTRY_COMPARE(router()->depth(), 2);
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
    }
    QString routeShown() { return frametest::services().router()->currentRoute(); }
    // The frame's keys work: the focus is on the frame or inside it, not on a text field, and
    // not on the window's own item, which holds it for a moment when a focused item goes.
    bool frameHasTheKeys()
    {
        QQuickItem *item = focused();
        return item && item != m_view->contentItem() && !item->inherits("QQuickTextInput");
    }

private Q_SLOTS:
    void initTestCase()
    {
        failOnQmlErrors();
        prepareStores();
        // The three songs are in place before the window is shown, and later tests name them by
        // these ids.
        QVERIFY(addDownloads({{QStringLiteral("k1"), QStringLiteral("one"), QStringLiteral("a")},
                              {QStringLiteral("k2"), QStringLiteral("two"), QStringLiteral("b")},
                              {QStringLiteral("k3"), QStringLiteral("three"), QStringLiteral("c")}}));
        QTRY_COMPARE(frametest::services().downloads()->downloads().size(), 3);
        m_view = showApp();
        // Being exposed would not be enough here: only an active window has a focus item that
        // receives keys.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        // The root item holding the focus is the state in which the shortcuts work; later tests
        // wait for it again after closing a page or leaving a field.
        QTRY_COMPARE(focused(), m_view->rootObject());
    }

    void init()
    {
        failOnQmlErrors();
        resetRoutes();
        QTRY_VERIFY(frameHasTheKeys());
    }

    void playbackKeys()
    {
        // Starts with the middle song, so that there is a neighbour to skip to on either side.
        frametest::services().downloadActions()->playAll(QStringLiteral("k2"));
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
        // Waits until the length is known. With more than 100 seconds to play, seeking by a few
        // seconds stays well clear of the end.
        QTRY_VERIFY_WITH_TIMEOUT(play()->duration() > 100000 && play()->duration() < 130000, 20000);

        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!play()->isPlaying(), 20000);
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);

        const qint64 before = play()->position();
        key(Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(play()->position() >= before + 4500, 20000);
        const qint64 ahead = play()->position();
        key(Qt::Key_Left);
        // The bound is looser than the one for seeking ahead, because the song plays on while the
        // step back is awaited.
        QTRY_VERIFY_WITH_TIMEOUT(play()->position() < ahead - 3000, 20000);

        // A fixed start makes the steps below exact: 0.5 goes to 0.55, back to 0.5, down to 0.45
        // and up to 0.5, with Ctrl changing by the same 0.05 as the plain arrows.
        play()->setVolume(0.5);
        struct Step
        {
            int key;
            Qt::KeyboardModifiers modifiers;
            double volume;
        };
        for (const Step &s :
             {Step{Qt::Key_Up, Qt::NoModifier, 0.55}, Step{Qt::Key_Down, Qt::NoModifier, 0.5},
              Step{Qt::Key_Down, Qt::ControlModifier, 0.45}, Step{Qt::Key_Up, Qt::ControlModifier, 0.5}}) {
            key(s.key, s.modifiers);
            // Steps of 0.05 have no exact binary form, so the volume is compared within a tiny
            // tolerance.
            QVERIFY2(qAbs(play()->volume() - s.volume) < 1e-9, qPrintable(QString::number(play()->volume())));
        }
        // One step up would give 1.03; the result has to stop at 1.0, which can be compared
        // exactly.
        play()->setVolume(0.98);
        key(Qt::Key_Up);
        QCOMPARE(play()->volume(), 1.0);

        // The queue is k3 k2 k1, playing k2.
        struct Skip
        {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char *current;
        };
        // Each row starts from the song the row before it left, so the order counts: k2 to k1,
        // back to k2, and the same again with the media keys.
        for (const Skip &s :
             {Skip{Qt::Key_Right, Qt::ControlModifier, "k1"}, Skip{Qt::Key_Left, Qt::ControlModifier, "k2"},
              Skip{Qt::Key_MediaNext, Qt::NoModifier, "k1"}, Skip{Qt::Key_MediaPrevious, Qt::NoModifier, "k2"}}) {
            key(s.key, s.modifiers);
            // The current song must change at once; only the sound is waited for, after the loop.
            QCOMPARE(play()->currentSongId(), QString::fromLatin1(s.current));
        }
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
        key(Qt::Key_MediaTogglePlayPause);
        QTRY_VERIFY_WITH_TIMEOUT(!play()->isPlaying(), 20000);
        key(Qt::Key_MediaTogglePlayPause);
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
    }

    // Escape, Alt+Left and the mouse's back button go back; the now-playing page closes first.
    void goingBack()
    {
        for (const int way : {0, 1, 2}) {
            openAScreen();
            if (way == 0)
                key(Qt::Key_Escape);
            else if (way == 1)
                key(Qt::Key_Left, Qt::AltModifier);
            else
                QTest::mouseClick(m_view.get(), Qt::BackButton, Qt::NoModifier, QPoint(400, 300));
            // The text names the item that had the focus, since that is where a key which did not
            // go back would have ended up.
            QTRY_VERIFY2(router()->depth() == 1,
                         qPrintable(QStringLiteral("way %1, focus on %2")
                                        .arg(way)
                                        .arg(focused() ? QString::fromLatin1(focused()->metaObject()->className())
                                                     + QLatin1Char(' ') + focused()->objectName()
                                                       : QStringLiteral("nothing"))));
        }
        Playing *playing = frametest::services().playing();
        // A second route lies under the now-playing page, so an Escape that went too far would
        // show as depth 1 where 2 is expected.
        openAScreen();
        playing->show();
        QTRY_VERIFY(playing->pageOpen());
        // It slides in after its first frame.
        QTRY_VERIFY(playing->controller() && playing->controller()->isVisible());
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!playing->pageOpen());
        QCOMPARE(router()->depth(), 2);
        // The page that had the keys has gone: the frame has them again.
        QTRY_COMPARE(focused(), m_view->rootObject());
        key(Qt::Key_Escape);
        QTRY_COMPARE(router()->depth(), 1);
        // Nowhere further back: Escape changes nothing.
        key(Qt::Key_Escape);
        QCOMPARE(router()->depth(), 1);
    }

    // Ctrl+F opens search with its field focused; keys typed there are text, not shortcuts;
    // Escape leaves the field and the keys work again.
    void searchAndTyping()
    {
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
        key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(findVisible(m_view->contentItem(), QStringLiteral("searchField")));
        QQuickItem *field = findVisible(m_view->contentItem(), QStringLiteral("searchField"));
        QTRY_VERIFY(field->hasActiveFocus());
        const QString song = play()->currentSongId();
        const double volume = play()->volume();
        QSignalSpy typed(field, SIGNAL(textChanged()));
        QTest::keyClick(m_view.get(), Qt::Key_A);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        key(Qt::Key_Left);
        key(Qt::Key_Up);
        QTest::keyClick(m_view.get(), Qt::Key_B);
        QTRY_VERIFY(typed.size() >= 1);
        QVERIFY(play()->isPlaying());
        QCOMPARE(play()->currentSongId(), song);
        QCOMPARE(play()->volume(), volume);
        // The first Escape puts away the letters being composed ("b"), the next leaves the field.
        key(Qt::Key_Escape);
        QVERIFY(field->hasActiveFocus());
        key(Qt::Key_Escape);
        QTRY_COMPARE(focused(), m_view->rootObject());
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!play()->isPlaying(), 20000);
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
        key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(focused() && focused()->objectName() == QLatin1String("searchField"));
        // Another screen shown: typing there no longer goes into the hidden field.
        frametest::services().navigation()->toTab(railPosition(VarunoTab::home));
        QTRY_VERIFY(frameHasTheKeys());
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!play()->isPlaying(), 20000);
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
    }

    // While a dialog asks for an answer, its keys are its own.
    void aDialogKeepsTheKeys()
    {
        QTRY_VERIFY_WITH_TIMEOUT(play()->isPlaying(), 20000);
        GetUtil *dialogs = frametest::services().dialogs();
        QSignalSpy opened(dialogs, &GetUtil::dialogOpened);
        auto answer = dialogs->defaultMongolDialog(QStringLiteral("?"));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        // Opened while the dialog is up, so that an Escape reaching the frame would have a route
        // to close; the depth must still be 2 at the end.
        openAScreen();
        // Outside a dialog, Space would pause the song checked below and Ctrl+Right would skip it.
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        key(Qt::Key_Right, Qt::ControlModifier);
        QSignalSpy closed(dialogs, &GetUtil::dialogClosed);
        key(Qt::Key_Escape);
        // Escape must leave the dialog open; the call to back() is what closes it.
        QCOMPARE(dialogs->openCount(), 1);
        dialogs->back();
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(play()->isPlaying());
        QCOMPARE(router()->depth(), 2);
        frametest::resetRoutes();
    }

    // Tab walks the rail, the screen's list and the playing bar with a ring on what it reached;
    // Enter activates it; Shift+Tab walks back.
    void tabWalksTheFrame()
    {
        // The downloads screen is chosen because its list has rows for Tab to reach between the
        // rail and the bar.
        frametest::services().navigation()->toTab(railPosition(VarunoTab::download));
        QTRY_VERIFY(findVisible(m_view->contentItem(), QStringLiteral("downloadList")));
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        QStringList reached;
        QQuickItem *ringed = nullptr;
        // At most 30 presses, so a focus cycle that misses the play button fails the check after
        // the loop instead of running for ever.
        for (int i = 0; i < 30 && !reached.contains(QStringLiteral("playPauseButton")); ++i) {
            key(Qt::Key_Tab);
            QQuickItem *item = focused();
            QVERIFY(item && item != m_view->rootObject());
            // Items without an object name go in under their class name, so that the joined list
            // in a failure message still shows the path taken.
            reached << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                     : item->objectName());
            QQuickItem *ring = findVisible(item, QStringLiteral("focusRing"));
            // Kept for the check after the loop, which needs a visible ring on the play button
            // itself.
            if (item->objectName() == QLatin1String("playPauseButton"))
                ringed = ring;
            if (item->inherits("QQuickListView"))
                continue; // the list hands the focus to its current row
            QVERIFY2(ring, qPrintable(reached.last()));
        }
        QVERIFY2(reached.contains(QStringLiteral("playPauseButton")), qPrintable(reached.join(' ')));
        QVERIFY(ringed);
        // indexOf matches the pattern against whole entries and gives -1 if none fits. The play
        // button ends the loop, so rail before row proves the full order of rail, list and bar.
        const int rail = int(reached.indexOf(QRegularExpression(QStringLiteral("railDestination_.*"))));
        const int row = int(reached.indexOf(QRegularExpression(QStringLiteral("downloadRow_.*"))));
        QVERIFY2(rail >= 0 && row > rail, qPrintable(reached.join(' ')));
#ifdef SCREENSHOT_DIR
        screenshot(m_view.get(), QStringLiteral("focus_ring"));
#endif
        // Noted rather than assumed, so Enter is checked as a toggle whichever state the earlier
        // tests left.
        const bool wasPlaying = play()->isPlaying();
        key(Qt::Key_Return);
        QTRY_COMPARE(play()->isPlaying(), !wasPlaying);
        // Shift+Tab arrives as Key_Backtab with the Shift modifier, not as Key_Tab.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focused()->objectName() != QLatin1String("playPauseButton"));
        // Back at the rail, Enter opens the tab the ring is on.
        const QString home = QStringLiteral("railDestination_%1").arg(railPosition(VarunoTab::home));
        for (int i = 0; i < 30 && focused()->objectName() != home; ++i)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        // Checked before Enter is pressed, as the loop also ends after 30 steps without having
        // reached home.
        QCOMPARE(focused()->objectName(), home);
        key(Qt::Key_Return);
        // The test began on the downloads tab, so landing on home can only come from the key.
        QTRY_COMPARE(frametest::services().navigation()->tabOfRoute(routeShown()), railPosition(VarunoTab::home));
    }

    void theHelpListsTheKeys()
    {
        const QString help = DesktopKeys::helpText();
        // These spellings must stay in the help text; the one missing becomes the failure message.
        for (const char *keys : {"Space", "Ctrl+F", "Alt+Left", "Ctrl+Left", "Tab"})
            QVERIFY2(help.contains(QLatin1String(keys)), keys);
    }

    void cleanupTestCase()
    {
        // Deletes the window while the test object and the application still exist.
        m_view.reset();
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
