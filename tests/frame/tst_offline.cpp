#include "api/album_provider.h"
#include "api/api_network.h"
#include "api/answer_store.h"
#include "api/connectivity.h"
#include "api/home_provider.h"
#include "api/providers.h"
#include "controller/album_controller.h"
#include "controller/home_controller.h"
#include "frame_test_util.h"
#include "main/pages.h"
#include "menksoft/app_strings.h"
#include "service/download_service.h"
#include "service/play_service.h"
#include "util/toast_util.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace frametest;

// The program without its service: screens draw the answers they saw last with the rail's
// notice, downloaded songs play, the others say why, and all comes back with the service.
class TestOffline : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;

    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    HomeController *home() { return services().controllers()->find<HomeController>(); }
    AlbumController *album101() { return services().controllers()->find<AlbumController>(QStringLiteral("101")); }
    void openAlbum101()
    {
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), QStringLiteral("101")}}));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("albumHeader")), 10000);
    }
    void backHome()
    {
        while (services().router()->depth() > 1)
            services().router()->pop();
        QTRY_VERIFY(item(QStringLiteral("homeModules")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        withStandin() = true;
        prepareStores();
        // Downloads are for a signed-in listener.
        fixture().signIn(services(), QStringLiteral("7"));
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
    }
    void cleanupTestCase() { m_view.reset(); }

    void withoutTheServiceWhatWasSeenStaysAndDownloadsPlay()
    {
        // Seen while online: home and album 101, two of its songs downloaded.
        openAlbum101();
        QTRY_VERIFY(album101()->songs()->rowCount() >= 3);
        const QList<SongBo> songs = album101()->songs()->items();
        DownloadService *downloads = services().downloads();
        downloads->addDownload(songs[0].id);
        downloads->addDownload(songs[1].id);
        QTRY_VERIFY_WITH_TIMEOUT(downloads->isDownload(songs[0].id) && downloads->isDownload(songs[1].id), 60000);
        backHome();

        // The service goes: home asks again and draws what it had, with the notice.
        fixture().standin().stop();
        const int rows = home()->modules()->rowCount();
        QCoro::waitFor(home()->load());
        QCOMPARE(toString(home()->status()), toString(LoadStatus::success));
        QCOMPARE(home()->modules()->rowCount(), rows);
        QVERIFY(services().connectivity()->offline());
        QTRY_VERIFY(item(QStringLiteral("offlineNotice")));
        screenshot(m_view.get(), QStringLiteral("offline_home"));

        // Album 101 from its last answer, its songs not downloaded drawn faded.
        openAlbum101();
        QTRY_COMPARE(toString(album101()->status()), toString(LoadStatus::success));
        QCOMPARE(album101()->songs()->rowCount(), songs.size());
        QTRY_VERIFY(item(QStringLiteral("songItem_") + songs[2].id));
        QCOMPARE(item(QStringLiteral("songItem_") + songs[2].id)->opacity(), 0.4);
        QCOMPARE(item(QStringLiteral("songItem_") + songs[0].id)->opacity(), 1.0);
        screenshot(m_view.get(), QStringLiteral("offline_album"));

        // A song that is not downloaded says why and the player is not asked.
        PlayService *play = services().play();
        QSignalSpy told(services().toasts(), &ToastUtil::toastRequested);
        const QString before = play->currentSongId();
        album101()->playFrom(songs[2].id);
        const auto toldWhy = [&told] {
            return std::count_if(told.begin(), told.end(), [](const QList<QVariant> &t) {
                return t.at(0).toString() == Strings::get(QStringLiteral("not_downloaded"));
            });
        };
        QCOMPARE(toldWhy(), 1);
        QCOMPARE(play->currentSongId(), before);

        // A downloaded one plays from its file without a call being sent.
        QSignalSpy sent(services().network()->manager(), &QNetworkAccessManager::finished);
        album101()->playFrom(songs[0].id);
        QTRY_COMPARE(play->currentSongId(), songs[0].id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
        for (const QList<QVariant> &call : std::as_const(sent)) {
            // Only the probe, which asks with HEAD, goes out.
            auto *reply = call.at(0).value<QNetworkReply *>();
            QCOMPARE(reply->operation(), QNetworkAccessManager::HeadOperation);
        }
        // The queue passes over what cannot play: from the first song the next is the second.
        play->playNext();
        QTRY_COMPARE(play->currentSongId(), songs[1].id);
        play->playNext();
        QTRY_COMPARE(play->currentSongId(), songs[0].id);

        // A program started now has home at once and the album from the last answers.
        {
            auto restarted = fixture().services();
            const auto last = restarted->api()->home()->lastHome();
            QVERIFY(last && last->size() == rows);
            const QString id = QStringLiteral("101");
            const auto kept = QCoro::waitFor(restarted->api()->album()->album(id));
            QVERIFY(kept.has_value());
            QCOMPARE(kept->songs.size(), songs.size());
        }

        // The service comes back: the notice goes within the probe's longest pause and the
        // album shown is asked for again.
        QVERIFY(fixture().standin().startAgain());
        QTRY_VERIFY_WITH_TIMEOUT(!services().connectivity()->offline(), Connectivity::maxPauseMs + 5000);
        QTRY_VERIFY(!item(QStringLiteral("offlineNotice")));
        QTRY_VERIFY_WITH_TIMEOUT(!fixture()
                                      .standin()
                                      .controlGet(QStringLiteral("requests?path=/PcAlbumSong/getSongList"))
                                      .value(QStringLiteral("requests"))
                                      .toArray()
                                      .isEmpty(),
                                 10000);
        QCOMPARE(item(QStringLiteral("songItem_") + songs[2].id)->opacity(), 1.0);
    }

    // The kept answers: bounded, oldest first out, one user's personal answers never another's,
    // and the request's common fields (the token among them) no part of what is kept.
    void keptAnswersAreBoundedAndPerUser()
    {
        QTemporaryDir folder;
        AnswerStore store(folder.path(), 1000);
        const QString personal = QStringLiteral("/PAlbum/getUserAlbum");
        QVERIFY(AnswerStore::personal(personal));
        RequestBody own{{QStringLiteral("id"), QStringLiteral("7")}};
        RequestBody withCommon = own;
        withCommon.set(QStringLiteral("token"), QStringLiteral("secret"));
        withCommon.set(QStringLiteral("deviceid"), QStringLiteral("d"));
        QCOMPARE(AnswerStore::keyOf(QStringLiteral("/home/homelist"), withCommon, QStringLiteral("1")),
                 AnswerStore::keyOf(QStringLiteral("/home/homelist"), own, QStringLiteral("2")));
        QVERIFY(AnswerStore::keyOf(personal, own, QStringLiteral("1"))
                != AnswerStore::keyOf(personal, own, QStringLiteral("2")));
        QVERIFY(!AnswerStore::keyOf(personal, withCommon, QStringLiteral("1")).contains(QStringLiteral("secret")));

        const QJsonObject mine{{QStringLiteral("list"), QStringLiteral("mine")}};
        store.put(AnswerStore::keyOf(personal, own, QStringLiteral("1")), mine);
        QCOMPARE(store.get(AnswerStore::keyOf(personal, own, QStringLiteral("1"))), std::optional<QJsonObject>(mine));
        QVERIFY(!store.get(AnswerStore::keyOf(personal, own, QStringLiteral("2"))));

        // Three answers of 300 bytes fit; a fourth drops the oldest.
        const QString filler(280, QLatin1Char('x'));
        QDateTime when = QDateTime::currentDateTime().addSecs(-100);
        for (int i = 0; i < 3; ++i) {
            const QString key = QStringLiteral("k%1").arg(i);
            store.put(key, {{QStringLiteral("v"), filler}});
            // Written at distinct times, whatever the file system's clock resolution.
            for (const QFileInfo &f : QDir(folder.path()).entryInfoList(QDir::Files)) {
                if (f.lastModified() > when.addSecs(50)) {
                    QFile file(f.filePath());
                    QVERIFY(file.open(QIODevice::ReadWrite));
                    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
                }
            }
            when = when.addSecs(10);
        }
        QVERIFY(store.get(QStringLiteral("k0")));
        store.put(QStringLiteral("k3"), {{QStringLiteral("v"), filler}});
        QVERIFY(!store.get(QStringLiteral("k0")));
        QVERIFY(store.get(QStringLiteral("k1")) && store.get(QStringLiteral("k2")) && store.get(QStringLiteral("k3")));
        qint64 total = 0;
        for (const QFileInfo &f : QDir(folder.path()).entryInfoList(QDir::Files))
            total += f.size();
        QVERIFY(total <= 1000);
        // One answer over half the bound is not kept, and pushes nothing out.
        store.put(QStringLiteral("k4"), {{QStringLiteral("v"), QString(520, QLatin1Char('x'))}});
        QVERIFY(!store.get(QStringLiteral("k4")));
        QVERIFY(store.get(QStringLiteral("k1")) && store.get(QStringLiteral("k2")) && store.get(QStringLiteral("k3")));
    }
};

QTEST_MAIN(TestOffline)
#include "tst_offline.moc"
