/*
 * Runs the download page in the full app window against a local server whose transfers never
 * finish, and checks row texts, menus, the play queue, the opened folders, deletion and
 * cancelling. The window, the server and the downloads are shared, and the slots run in the order
 * they are declared. One test adds the songs d1, f1, w1 and w2, and the later ones build on the
 * state left behind: d1 becomes the current song and is then deleted, f1 is queued again, and w2
 * is cancelled last. Moving a test or running it alone therefore changes its starting point. Items
 * are looked up by objectName and clicked as a user would.
 */
#include "menksoft/app_strings.h"
#include "page/download_actions.h"
#include "frame_test_util.h"
#include "local_songs.h"
#include "main/pages.h"
#include "service/play_service.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace frametest;

namespace {
// Answers every request with 500 bytes of a 1000-byte body, 100 more a little later, and then
// keeps the transfer open, so a download stays running at 60 per cent.
class HalfwayServer : public QTcpServer
{
public:
    HalfwayServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Takes every connection that is pending, so several arriving together are all served.
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    s->readAll();
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: audio/wav\r\nContent-Length: 1000\r\n\r\n");
                    s->write(QByteArray(500, 'x'));
                    // The pause lets the row show a change from 500 to 600 bytes of 1000. With the
                    // socket as context, the timer does nothing if the socket is destroyed first.
                    QTimer::singleShot(300, s, [s] { s->write(QByteArray(100, 'y')); });
                });
            }
        });
    }
};
}

class TestDownloads : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // Collects the addresses the app asks to open. It is emptied before each test, so a test can
    // compare the whole list with its own click.
    OpenedUrls m_opened;
    HalfwayServer m_server;

    // Searches afresh from the window's content at each call, so polling sees rows and dialogs
    // that were created or removed meanwhile. A null result is how the tests recognise that
    // something is gone.
    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    QQuickItem *row(const QString &id) { return item(QStringLiteral("downloadRow_") + id); }
    // Gives an empty string while the row does not exist, so it can be polled before the row
    // appears.
    QString shownState(const QString &id)
    {
        QQuickItem *r = row(id);
        return r ? findAll(r, QStringLiteral("downloadState")).value(0)->property("shownText").toString() : QString();
    }
    // Walks the item tree depth first and appends to out without clearing it, so callers start
    // with an empty list. The prefix is 10 characters long: "menuEntry_delete" gives "delete".
    static void menuKeysOf(QQuickItem *item, QStringList &out)
    {
        if (item->isVisible() && item->objectName().startsWith(QLatin1String("menuEntry_")))
            out << item->objectName().mid(10);
        for (QQuickItem *child : item->childItems())
            menuKeysOf(child, out);
    }
    // Opens the row's menu and reads its entries; the menu stays open, in its place for clicks.
    QStringList openMenu(const QString &id)
    {
        click(m_view.get(), findVisible(row(id), QStringLiteral("downloadMenuButton")));
        QStringList keys;
        // Each pass appends to the same list, but the wait ends at the first pass that finds
        // anything, so no entry is listed twice.
        const bool shown = QTest::qWaitFor(
            [&] {
            menuKeysOf(m_view->contentItem(), keys);
            return !keys.isEmpty();
            },
            30000);
        // The QFAIL macro returns without a value, which this function cannot do. The failure is
        // recorded here and the function goes on to return its list.
        if (!shown)
            QTest::qFail("the menu did not open", __FILE__, __LINE__);
        // The text names what still moves and is empty once all is at rest. Clicks go to an item's
        // position, so one sent while the menu slides could miss its entry.
        const QString moving = quicktest::waitUntilStill(m_view.get());
        if (!moving.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("still moving: ") + moving), __FILE__, __LINE__);
        return keys;
    }
    void closeMenu()
    {
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        // The list is new at each call; a shared one would keep the entries of earlier passes and
        // the menu would never count as closed.
        const auto menuShown = [this] {
            QStringList keys;
            menuKeysOf(m_view->contentItem(), keys);
            return !keys.isEmpty();
        };
        QTRY_VERIFY(!menuShown());
    }
    // The port is known only once the server listens, so this is of use after initTestCase has
    // run.
    QString address(const QString &file) const
    {
        return QStringLiteral("http://127.0.0.1:%1/media/%2").arg(m_server.serverPort()).arg(file);
    }

private Q_SLOTS:
    void initTestCase()
    {
        failOnQmlErrors();
        // Set before the services are prepared. The server falls silent after 600 bytes, and later
        // tests need that download still running, so the stall limit of two minutes has to outlast
        // them.
        adjustServices() = [](ServicesConfig &config) { config.downloadStallTimeoutMs = 120000; };
        prepareStores();
        m_opened.install();
        // No port is given, so the system picks a free one and address() reads it back.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QCoro::waitFor(services().pages()->to(VarunoPage::tabDownload));
        QTRY_VERIFY(item(QStringLiteral("downloadPage")));
        QObject *stack = m_view->rootObject()->findChild<QObject *>(QStringLiteral("routeStack"));
        // The page is already visible while the route change runs; waiting for its end keeps the
        // first clicks from landing on moving items.
        QTRY_VERIFY(!stack->property("busy").toBool());
    }

    void init()
    {
        failOnQmlErrors();
        m_opened.urls.clear();
    }

    void menuKeysByStateAndCurrentSong_data()
    {
        // The states are raw DownloadState values, cast at the comparison, so reordering that enum
        // changes what the rows mean. Being the current song removes the two listen entries, the
        // state picks the rest, and mac changes just the name of the folder entry: state 2 and
        // current gives the folder entry and delete.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("mac");
        QTest::addColumn<QStringList>("keys");
        const QString fm = QStringLiteral("open_in_file_explorer");
        QTest::newRow("waiting") << 0 << false << false << QStringList{"listen", "listen_next", "cancel_download"};
        QTest::newRow("downloading") << 1 << false << false << QStringList{"listen", "listen_next", "cancel_download"};
        QTest::newRow("downloaded") << 2 << false << false << QStringList{"listen", "listen_next", fm, "delete"};
        QTest::newRow("downloaded, macOS")
            << 2 << false << true << QStringList{"listen", "listen_next", "open_in_finder", "delete"};
        QTest::newRow("failed") << 3 << false << false
                                << QStringList{"listen", "listen_next", "download_again", "delete"};
        QTest::newRow("current, waiting") << 0 << true << false << QStringList{"cancel_download"};
        QTest::newRow("current, downloading") << 1 << true << false << QStringList{"cancel_download"};
        QTest::newRow("current, downloaded") << 2 << true << false << QStringList{fm, "delete"};
        QTest::newRow("current, failed") << 3 << true << false << QStringList{"download_again", "delete"};
    }
    void menuKeysByStateAndCurrentSong()
    {
        QFETCH(int, state);
        QFETCH(bool, current);
        QFETCH(bool, mac);
        QFETCH(QStringList, keys);
        QCOMPARE(DownloadActions::menuKeys(DownloadState(state), current, mac), keys);
    }

    void openDownloadFolderWorksBeforeAnyDownload()
    {
        const QString folder = QFileInfo(
                                   *services().downloads()->getDownloadPath(QStringLiteral("t"), QStringLiteral("t")))
                                   .absolutePath();
        // Also guards the recursive removal below: with another path the test stops here and
        // deletes nothing.
        QVERIFY(folder.endsWith(QLatin1String("/Music/Varuno")));
        // Without the folder, the click has to create it before opening it. This test runs ahead
        // of the one adding songs, as removing the folder later would take finished files with it.
        QDir(folder).removeRecursively();
        click(m_view.get(), item(QStringLiteral("openDownloadFolder")));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }

    void rowsShowTheirStateLive()
    {
        // The order matters: w2 is added last and so counts as newest. It downloads first, and the
        // queue test later expects the reverse of this list. Apart from d1, which takes the
        // helper's defaults, the songs point at the local server.
        QVERIFY(addDownloads({{QStringLiteral("d1"), QStringLiteral("done"), QStringLiteral("a")},
                              {QStringLiteral("f1"), QStringLiteral("failed"), QStringLiteral("b"),
                               DownloadState::failed, address(QStringLiteral("f1.wav"))},
                              {QStringLiteral("w1"), QStringLiteral("first"), QStringLiteral("c"),
                               DownloadState::willDownload, address(QStringLiteral("w1.wav"))},
                              {QStringLiteral("w2"), QStringLiteral("second"), QStringLiteral("d"),
                               DownloadState::willDownload, address(QStringLiteral("w2.wav"))}}));
        QTRY_VERIFY(row(QStringLiteral("w2")));
        QCOMPARE(shownState(QStringLiteral("d1")), QStringLiteral("done"));
        QCOMPARE(shownState(QStringLiteral("f1")), QStringLiteral("failed"));
        // The newest request runs first; its percentage follows the transfer.
        QTRY_COMPARE_WITH_TIMEOUT(shownState(QStringLiteral("w2")), QStringLiteral("60%"), 20000);
        // With w2 held at 60 per cent, w1 still waiting shows that downloads run one at a time.
        QCOMPARE(shownState(QStringLiteral("w1")), QStringLiteral("preparing"));
        // Newest first, left to right.
        QVERIFY(row(QStringLiteral("w2"))->mapToScene(QPointF(0, 0)).x()
                < row(QStringLiteral("d1"))->mapToScene(QPointF(0, 0)).x());
    }

    void menuEntriesFollowTheRowState_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("downloaded") << "d1" << QStringList{"listen", "listen_next", "open_in_file_explorer", "delete"};
        QTest::newRow("failed") << "f1" << QStringList{"listen", "listen_next", "download_again", "delete"};
        QTest::newRow("downloading") << "w2" << QStringList{"listen", "listen_next", "cancel_download"};
        QTest::newRow("waiting") << "w1" << QStringList{"listen", "listen_next", "cancel_download"};
    }
    void menuEntriesFollowTheRowState()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, keys);
        QCOMPARE(openMenu(id), keys);
        // A menu left open would be read together with the next row's, as the entries are gathered
        // from the whole window.
        closeMenu();
    }

    void clickingARowPlaysTheDownloadsAsTheQueue()
    {
        click(m_view.get(), row(QStringLiteral("d1")));
        auto *play = frametest::services().play();
        QStringList queue;
        for (const SongBo &s : play->queue())
            queue << s.id;
        // The queue is the whole page, newest first, including songs not yet downloaded, while
        // playing starts at the clicked one and not at the front.
        QCOMPARE(queue, (QStringList{"w2", "w1", "f1", "d1"}));
        QCOMPARE(play->currentSongId(), QStringLiteral("d1"));
        QTRY_VERIFY_WITH_TIMEOUT(play->isPlaying(), 20000);
        QTRY_VERIFY(row(QStringLiteral("d1"))->property("selected").toBool());
        // The current song is not offered again.
        QCOMPARE(openMenu(QStringLiteral("d1")), (QStringList{"open_in_file_explorer", "delete"}));
        closeMenu();
    }

    void revealOpensTheSongsFolder()
    {
        openMenu(QStringLiteral("d1"));
        click(m_view.get(), item(QStringLiteral("menuEntry_open_in_file_explorer")));
        // The second argument is the song's id without its first letter, so d1 gives "1". The path
        // names the file, but the folder around it is what must be opened.
        const auto file = services().downloads()->getDownloadPath(QStringLiteral("http://127.0.0.1:9/media/d1.wav"),
                                                                  QStringLiteral("1"));
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(*file).absolutePath())});
    }

    void listenNextPutsTheSongAfterTheCurrentOne()
    {
        openMenu(QStringLiteral("w2"));
        click(m_view.get(), item(QStringLiteral("menuEntry_listen_next")));
        QStringList queue;
        for (const SongBo &s : frametest::services().play()->queue())
            queue << s.id;
        // The queue was w2, w1, f1, d1 with d1 playing. The song is moved rather than added a
        // second time: w2 leaves the front and lands behind d1.
        QCOMPARE(queue, (QStringList{"w1", "f1", "d1", "w2"}));
        QCOMPARE(frametest::services().play()->currentSongId(), QStringLiteral("d1"));
    }

    void deleteAsksFirstWithConfirmInTheOutlinedPlace()
    {
        // Worked out before the loop, since both passes check the same file and the row is gone
        // after the second.
        const auto file = services().downloads()->getDownloadPath(QStringLiteral("http://127.0.0.1:9/media/d1.wav"),
                                                                  QStringLiteral("1"));
        // Refusing comes first because it keeps the song; after a confirmed delete there would be
        // no row left to open a menu on.
        for (const bool confirm : {false, true}) {
            openMenu(QStringLiteral("d1"));
            // Started before the click so that the whole delay is measured; 20 ms are allowed for
            // timer inaccuracy.
            QElapsedTimer waited;
            waited.start();
            click(m_view.get(), item(QStringLiteral("menuEntry_delete")));
            QTRY_VERIFY(item(QStringLiteral("dialogContent")));
            QVERIFY2(waited.elapsed() >= DownloadActions::deleteDialogDelayMs - 20,
                     qPrintable(QString::number(waited.elapsed())));
            // The menu closed before the dialog came.
            QStringList open;
            menuKeysOf(m_view->contentItem(), open);
            QVERIFY(open.isEmpty());
            // The object names tell the place and not the meaning: the filled button called
            // dialogConfirm reads "cancel", and the outlined dialogCancel reads "confirm".
            // Confirming therefore clicks the outlined one.
            QQuickItem *filled = item(QStringLiteral("dialogConfirm"));
            QQuickItem *outlined = item(QStringLiteral("dialogCancel"));
            QCOMPARE(filled->property("kind").toString(), QStringLiteral("filled"));
            QCOMPARE(filled->property("text").toString(), Strings::get(QStringLiteral("cancel")));
            QCOMPARE(outlined->property("kind").toString(), QStringLiteral("outlined"));
            QCOMPARE(outlined->property("text").toString(), Strings::get(QStringLiteral("confirm")));
            QCOMPARE(item(QStringLiteral("dialogContent"))->property("text").toString(),
                     Strings::get(QStringLiteral("delete_download_song_warning")));
            QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString()); // the dialog in its place
            click(m_view.get(), confirm ? outlined : filled);
            QTRY_VERIFY(!item(QStringLiteral("dialogContent")));
            if (confirm) {
                QTRY_VERIFY(!row(QStringLiteral("d1")));
                // Checked once, without waiting, so the file must be gone by the time its row
                // disappears.
                QVERIFY(!QFile::exists(*file));
            } else {
                // Nothing to wait for: the point is that the song and its file stay.
                QTest::qWait(200);
                QVERIFY(row(QStringLiteral("d1")));
                QVERIFY(QFile::exists(*file));
            }
        }
    }

    void downloadAgainRequeuesAFailedSong()
    {
        openMenu(QStringLiteral("f1"));
        click(m_view.get(), item(QStringLiteral("menuEntry_download_again")));
        // Waiting behind the running download.
        QTRY_COMPARE(shownState(QStringLiteral("f1")), QStringLiteral("preparing"));
        // The menu has to follow the new state as well: download_again and delete give way to
        // cancel_download.
        QCOMPARE(openMenu(QStringLiteral("f1")), (QStringList{"listen", "listen_next", "cancel_download"}));
        closeMenu();
    }

    // The running download is called off from its row: the row goes, the partial file with it,
    // and the next one in line starts.
    void aRunningDownloadIsCalledOffFromItsMenu()
    {
        // Relies on w2 still running since the songs were added; the silent server keeps it from
        // finishing.
        QCOMPARE(services().downloads()->downloadingId(), QStringLiteral("w2"));
        // The partial file's path is derived from that of the finished file, so the arguments must
        // match those of the real download; mid(1) turns "w2" into "2".
        const QString partial = DownloadService::tempPathOf(*services().downloads()->getDownloadPath(
            address(QStringLiteral("w2.wav")), QStringLiteral("w2").mid(1), QStringLiteral("w2")));
        // Without this, the check at the end would also pass if the partial file had never
        // existed.
        QVERIFY(QFile::exists(partial));
        openMenu(QStringLiteral("w2"));
        click(m_view.get(), item(QStringLiteral("menuEntry_cancel_download")));
        QTRY_VERIFY(!row(QStringLiteral("w2")));
        // The id may be empty for a moment between two downloads, so the test first waits for w2
        // to leave and then for another song to take its place. Which one follows is left open.
        QTRY_VERIFY(services().downloads()->downloadingId() != QLatin1String("w2"));
        QTRY_VERIFY(!services().downloads()->downloadingId().isEmpty());
        QVERIFY(!QFile::exists(partial));
    }
};

QTEST_MAIN(TestDownloads)
#include "tst_downloads.moc"
