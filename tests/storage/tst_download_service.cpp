#include "api/album_provider.h"
#include "api/base_api_provider.h"
#include "session/app_config.h"
#include "support/dialog_answerer.h"
#include "support/memory_credential_store.h"
#include "service/download_service.h"
#include "service/file_downloader.h"
#include "util/get_util.h"
#include "db/object_db.h"
#include "platform/package_info.h"
#include "platform/plugin_registry.h"
#include "api/providers.h"
#include "api/api_network.h"
#include "main/services.h"
#include "platform/path_provider.h"
#include "util/download_path.h"
#include "session/shared_util.h"
#include "support/standin_process.h"
#include "session/user_util.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Answers every request on the server with an audio answer announcing `announced` bytes and
// sending the first `sent` of them at once (the rest never comes when fewer).
void answerEachRequest(QTcpServer &server, int announced, int sent)
{
    // The counts are captured by value because this function returns before a client connects.
    // With the server as context object, the connection ends when the server goes.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, announced, sent] {
        QTcpSocket *c = server.nextPendingConnection();
        QObject::connect(c, &QTcpSocket::readyRead, c, [c, announced, sent] {
            c->readAll();
            c->write("HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + QByteArray::number(announced)
                     + "\r\n\r\n");
            // When fewer bytes go out than were announced, the socket stays open, so the client
            // sees a transfer still in progress and not one that ended early.
            c->write(QByteArray(sent, 'x'));
        });
    });
}
// Points at the directory owned by main and is set there before the test object exists; nothing
// here deletes it.
QTemporaryDir *home = nullptr;
}

class TestDownloadService : public QObject
{
    Q_OBJECT
    StandinProcess m_standin;
    // Members are destroyed in reverse order, so the service declared further down goes before the
    // Services object and the database it points to.
    ObjectDb m_db;
    PluginRegistry m_plugins;
    std::unique_ptr<Services> m_root;
    std::unique_ptr<DownloadService> m_service;
    std::unique_ptr<DialogAnswerer> m_dialogs;

    // Works out the path with the same downloads folder that startService gives the service. The
    // result may be empty, so it has to be checked or known to exist before it is dereferenced.
    std::optional<QString> downloadPath(const QString &address, const QString &ids, const QString &songId = {})
    {
        return DownloadPath::of(m_root->paths()->downloadsDir(), address, ids, songId);
    }

    // Spelled out by hand and not taken from paths(), so that the path test can check the
    // configured folder against it.
    QString folder() const { return home->path() + QStringLiteral("/Music/Varuno"); }
    // Reads the database directly, past the service's own list, and gives a null reference when no
    // record has this id.
    DownloadRef record(const QString &id)
    {
        const auto found = m_db.findDownloads(id);
        return found.isEmpty() ? DownloadRef() : found.first();
    }
    // A missing record gives -1, which lets the polling checks start before the record has been
    // written.
    int stateOf(const QString &id)
    {
        const auto d = record(id);
        return d ? d->state() : -1;
    }
    // The pattern matches both "x.mp3temp" and "x.mp3.1temp". A folder that does not exist yields
    // an empty list, so this also works before the first download.
    QStringList leftovers() { return QDir(folder()).entryList({QStringLiteral("*temp")}, QDir::Files); }
    // A service on the store, once it has read its first list from it.
    void startService(std::function<bool(const QString &)> removeFile = {})
    {
        // The limits are short to keep the tests quick, yet tied to the faults: the delays of 700,
        // 1000 and 1200 ms used below must stay under the 1500 ms stall limit, or a slowed song
        // would fail.
        DownloadService::Options options;
        options.removeFile = std::move(removeFile);
        options.downloadsDir = m_root->paths()->downloadsDir();
        options.stallTimeoutMs = 1500;
        options.fileCheckIntervalMs = 300;
        // The assignment builds the new service before it destroys a previous one. A test that
        // needs the old service gone first has to call m_service.reset() itself.
        m_service = std::make_unique<DownloadService>(&m_db, m_root->api()->song(), m_root->network(), options);
        QSignalSpy listed(m_service.get(), &DownloadService::downloadsChanged);
        QVERIFY(listed.wait(30000));
    }
    // A failed QCOMPARE leaves only this helper: the test is marked as failed, but the calling
    // function carries on.
    void fault(const QJsonObject &f) { QCOMPARE(m_standin.control("faults", f).status, 200); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), "the stand-in service did not start");
        qputenv("VARUNO_API_BASE_URL", m_standin.baseUrl().toUtf8());
        m_plugins.registerPlugin(QString::fromLatin1(PluginName::packageInfo), new PackageInfo(this));
        m_plugins.registerPlugin(QString::fromLatin1(PluginName::credentialStore), new MemoryCredentialStore(this));
        ServicesConfig config;
        // The shared root has its own database, root.db. That is why init can delete objects.db
        // between tests without disturbing the login.
        config.settingsPath = home->filePath(QStringLiteral("config/settings.ini"));
        config.databasePath = home->filePath(QStringLiteral("root.db"));
        config.plugins = &m_plugins;
        m_root = std::make_unique<Services>(config);
        // User 7 is a member: downloads need membership.
        m_root->user()->login(QStringLiteral("7"), QString(), m_standin.login(QStringLiteral("7")));
        // No dialog is expected; one that opens anyway is recorded and closed so nothing hangs.
        m_dialogs = std::make_unique<DialogAnswerer>(m_root->dialogs(), DialogAnswerer::Answer::close);
    }

    void init()
    {
        // The service goes first because it holds a pointer to the database, and the database is
        // closed before its file is removed. Clearing the faults keeps one left unused by a test
        // from hitting the next.
        m_service.reset();
        m_standin.control("faults/clear");
        m_db.close();
        QFile::remove(home->filePath(QStringLiteral("objects.db")));
        QVERIFY(m_db.open(home->filePath(QStringLiteral("objects.db"))));
        QDir(folder()).removeRecursively();
    }

    // Runs after each test function and each data row, so an unexpected dialog is reported against
    // the test that caused it.
    void cleanup() { QCOMPARE(m_dialogs->contents(), QStringList()); }

    void cleanupTestCase()
    {
        m_service.reset();
        m_root.reset();
        m_standin.stop();
    }

    void pathsStayInsideTheFolder_data()
    {
        // The expected name is the ids, a dash, and the last segment of the address path. The song
        // id passed by the test is 42 throughout and shows up only where the ids are empty.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("name");
        QTest::newRow("normal") << "http://h/media/a%20b.mp3"
                                << "123"
                                << "123-a%20b.mp3";
        QTest::newRow("spaces escaped") << "http://h/m/a b.mp3"
                                        << "1"
                                        << "1-a%20b.mp3";
        // The query holds a slash itself, so it has to be cut off before the last segment is
        // taken; otherwise the name would end in "2" instead of "x.flac".
        QTest::newRow("query left out") << "http://h/m/x.flac?sig=1/2"
                                        << "7"
                                        << "7-x.flac";
        QTest::newRow("ids null") << "http://h/m/x.mp3"
                                  << "null"
                                  << "null-x.mp3";
        QTest::newRow("no ids: the song id") << "http://h/m/x.mp3"
                                             << ""
                                             << "42-x.mp3";
        // Separators in the ids become underscores while dots stay: "../../etc" turns into
        // ".._.._etc", a single file name that no longer climbs.
        QTest::newRow("ids climbing out") << "http://h/m/x.mp3"
                                          << "../../etc"
                                          << ".._.._etc-x.mp3";
        QTest::newRow("ids with separator") << "http://h/m/x.mp3"
                                            << "a/b\\c"
                                            << "a_b_c-x.mp3";
        // The ids in front turn ".." into "5-..", an ordinary file name and not the parent folder.
        QTest::newRow("dots as name") << "http://h/m/.."
                                      << "5"
                                      << "5-..";
        // The name must not be percent-decoded: "%2F" would become a real separator and the result
        // would span several folders.
        QTest::newRow("escaped separator stays text") << "http://h/m/..%2F..%2Fx"
                                                      << "5"
                                                      << "5-..%2F..%2Fx";
    }
    void pathsStayInsideTheFolder()
    {
        QFETCH(QString, address);
        QFETCH(QString, ids);
        QFETCH(QString, name);
        const auto path = downloadPath(address, ids, QStringLiteral("42"));
        QVERIFY(path);
        QCOMPARE(*path, folder() + QLatin1Char('/') + name);
    }

    void downloadsOneAtATimeNewestRequestFirst()
    {
        startService();
        // The first transfer is slowed so the other two wait behind it.
        fault({{"path", "/content/*"}, {"delayMs", 700}, {"times", 1}});
        // Collects the songs in the order their transfers begin. The id is also reported as empty
        // when nothing is being transferred, and those reports are skipped.
        QStringList order;
        connect(m_service.get(), &DownloadService::downloadingIdChanged, this, [&] {
            if (!m_service->downloadingId().isEmpty())
                order << m_service->downloadingId();
        });
        QAbstractItemModelTester tester(m_service->downloadsModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set up after startService, so the initial filling of the list is not counted and a later
        // reset would show up.
        QSignalSpy resets(m_service->downloadsModel(), &QAbstractItemModel::modelReset);
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1001")));
        // 1001 must already be running before the others are asked for. If it were still waiting,
        // newest-first would let a later song overtake it.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->downloadingId(), QStringLiteral("1001"), 20000);
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1002")));
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1003")));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_service->isDownload("1001") && m_service->isDownload("1002") && m_service->isDownload("1003"), 20000);
        // 1002 and 1003 both wait behind 1001, and 1003 was asked for last, so it goes next and
        // 1002 ends up last.
        QCOMPARE(order, (QStringList{"1001", "1003", "1002"}));
        // The page's model followed row by row, newest first.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(m_service->downloadsModel()->rowCount(), 3);
        QCOMPARE(m_service->downloadsModel()->keyAt(0), QStringLiteral("1003"));
        QVERIFY(leftovers().isEmpty());
        const auto d = record("1003");
        QVERIFY(QFile::exists(*downloadPath(d->path(), d->ids())));
        // Already there: asking again changes nothing.
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1003")));
        // Nothing to wait for: the point is that nothing changes.
        QTest::qWait(100);
        QCOMPARE(stateOf("1003"), int(DownloadState::didDownload));
        // Local details for the player, from the record.
        const auto detail = QCoro::waitFor(m_service->downloadDetail(QStringLiteral("1003")));
        QVERIFY(detail && detail->path == d->path());
        // Restart: the list comes back newest first.
        m_service.reset();
        // Reopening the same file shows that the order comes from stored records and not from
        // anything kept in memory.
        m_db.close();
        QVERIFY(m_db.open(home->filePath(QStringLiteral("objects.db"))));
        startService();
        QTRY_COMPARE(m_service->downloads().size(), 3);
        QCOMPARE(m_service->downloads()[0]->id(), QStringLiteral("1003"));
        QCOMPARE(m_service->downloads()[2]->id(), QStringLiteral("1001"));
    }

    void aMissingFileTurnsFailedAndCanBeFetchedAgain()
    {
        startService();
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1004")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1004"), 10000);
        const auto d = record("1004");
        // The file is taken away behind the service's back. Its periodic check, every 300 ms here,
        // has to notice this and move the record to failed.
        QVERIFY(QFile::remove(*downloadPath(d->path(), d->ids())));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf("1004"), int(DownloadState::failed), 5000);
        QVERIFY(!m_service->isDownload("1004"));
        QVERIFY(!QCoro::waitFor(m_service->downloadDetail(QStringLiteral("1004"))));
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1004")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1004"), 10000);
        // Removing deletes the file and the record.
        QCoro::waitFor(m_service->removeDownload(QStringLiteral("1004")));
        QVERIFY(!record("1004"));
        // The reference read earlier still carries the path and ids, so the file's place can be
        // worked out although the record is gone.
        QVERIFY(!QFile::exists(*downloadPath(d->path(), d->ids())));
    }

    void badTransfersEndFailedWithoutLeftovers_data()
    {
        QTest::addColumn<QJsonObject>("spoil");
        QTest::addColumn<int>("fetches"); // how many times the address was asked for anew
        // Only a 404 makes the service ask for a new address. It does so five times before giving
        // up, which makes six address requests in all; the other rows fail on the first attempt.
        QTest::newRow("404, refetched five times") << QJsonObject{{"status", 404}} << 5;
        QTest::newRow("206 partial answer") << QJsonObject{{"status", 206}} << 0;
        QTest::newRow("dropped connection") << QJsonObject{{"drop", true}} << 0;
        QTest::newRow("cut off transfer") << QJsonObject{{"truncateAfter", 1000}} << 0;
        // No error ever arrives in this case. The short stall limit from startService lets it end
        // well within the 15 second wait.
        QTest::newRow("stalled transfer") << QJsonObject{{"stallAfter", 1000}} << 0;
    }
    void badTransfersEndFailedWithoutLeftovers()
    {
        QFETCH(QJsonObject, spoil);
        QFETCH(int, fetches);
        startService();
        // No "times" is given, so the fault holds for each content request; the 404 row needs that
        // to fail on all of its refetches.
        spoil.insert("path", "/content/*");
        fault(spoil);
        // Cleared after the service has started, so that only this download's address requests are
        // counted below.
        m_standin.control("requests/clear");
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1005")));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf("1005"), int(DownloadState::failed), 15000);
        // The record can read failed a little before the service has finished its loop, so the end
        // of the run is awaited separately before the counters are compared.
        QTRY_VERIFY_WITH_TIMEOUT(!m_service->running(), 15000);
        QCOMPARE(m_service->retryCount(), fetches);
        const QJsonArray
            asked = m_standin.controlGet("requests?path=%2Fdownload%2FgetPath").value("requests").toArray();
        QCOMPARE(asked.size(), 1 + fetches);
        QVERIFY(leftovers().isEmpty());
        QVERIFY(m_service->downloadingId().isEmpty());
    }

    void waitingAndRunningSongsCannotBeRemoved()
    {
        startService();
        // Slower than usual, still within the stall limit.
        fault({{"path", "/content/*"}, {"delayMs", 1000}, {"times", 1}});
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1006")));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf("1006"), int(DownloadState::downloading), 20000);
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1007")));
        QCOMPARE(stateOf("1007"), int(DownloadState::willDownload));
        // removeDownload is meant for songs that are not in line or in transfer. For these two it
        // leaves the records alone, and both downloads still finish; calling them off is the job
        // of cancelDownload.
        QCoro::waitFor(m_service->removeDownload(QStringLiteral("1006")));
        QCoro::waitFor(m_service->removeDownload(QStringLiteral("1007")));
        QVERIFY(record("1006") && record("1007"));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1006") && m_service->isDownload("1007"), 15000);
    }

    // The listener calls off a waiting and a running download: both records go, the partial
    // file with them; a finished song is not called off; the line goes on behind them.
    void waitingAndRunningDownloadsCanBeCalledOff()
    {
        startService();
        fault({{"path", "/content/*"}, {"delayMs", 1000}, {"times", 1}});
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1011")));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf("1011"), int(DownloadState::downloading), 20000);
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1012")));
        QVERIFY(m_service->cancelDownload(QStringLiteral("1012")));
        // A waiting song has no transfer to stop, so its record is gone as soon as the call
        // returns.
        QVERIFY(!record("1012"));
        // For a running song the call only asks the transfer to stop. The record goes once the
        // transfer has ended, hence the polling on the next line.
        QVERIFY(m_service->cancelDownload(QStringLiteral("1011")));
        QTRY_VERIFY_WITH_TIMEOUT(!record("1011"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->downloadsModel()->rowCount(), 0, 10000);
        QVERIFY(leftovers().isEmpty());
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1013")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1013"), 15000);
        // False means there was nothing to call off: one song has finished, the other id was never
        // known.
        QVERIFY(!m_service->cancelDownload(QStringLiteral("1013")));
        QVERIFY(!m_service->cancelDownload(QStringLiteral("nothing")));
        QCOMPARE(stateOf("1013"), int(DownloadState::didDownload));
    }

    // A transfer that stalls part-way shows what it has written, and can be called off while
    // it waits for more.
    void aStalledTransferShowsItsBytesAndCanBeStopped()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        answerEachRequest(server, 100000, 31000);
        QTemporaryDir dir;
        ApiNetwork network(30000);
        // The stop flag is shared between the test and the running transfer, so either side may
        // let go of it first.
        auto stop = std::make_shared<FileDownloader::Stop>();
        qint64 got = 0, total = 0;
        // The progress callback refers to local variables, so the transfer has to be awaited
        // before this function returns. Both time limits are longer than the 10 second wait for
        // the bytes, which leaves the stop request as what ends the transfer.
        auto transfer = FileDownloader::download(
            &network, QUrl(QStringLiteral("http://127.0.0.1:%1/song.mp3").arg(server.serverPort())),
            dir.filePath(QStringLiteral("song.mp3")),
            [&](qint64 received, qint64 announced) {
            got = received;
            total = announced;
            },
            60000, stop);
        QTRY_COMPARE_WITH_TIMEOUT(got, 31000, 10000);
        QCOMPARE(total, 100000);
        stop->request();
        const auto outcome = QCoro::waitFor(std::move(transfer));
        QCOMPARE(int(outcome.kind), int(FileDownloader::Outcome::Stopped));
    }

    void anInterruptedDownloadResumesAtStart()
    {
        // What a program killed mid-transfer leaves: a "downloading" record and a partial file.
        startService();
        // A real download comes first so that the record has a genuine path and ids; the state is
        // then turned back and the finished file deleted.
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1008")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1008"), 10000);
        // With the service gone, its file check cannot react to the changes made by hand below.
        m_service.reset();
        auto *db = &m_db;
        const auto d = record("1008");
        QVERIFY(db->write([&] { return db->setDownloadState(d, int(DownloadState::downloading)); }));
        const QString path = *downloadPath(d->path(), d->ids());
        QFile::remove(path);
        // Left by an earlier version (one shared name) and by a program killed mid-transfer.
        for (const QString &name : {path + QStringLiteral("temp"), path + QStringLiteral(".999999999temp")}) {
            QFile partial(name);
            QVERIFY(partial.open(QIODevice::WriteOnly));
            partial.write("half");
        }
        // A transfer of a program still running (process 1 always is) is left to it.
        QFile running(path + QStringLiteral(".1temp"));
        // Opening the file for writing creates it, and it stays on disk after being closed. Its
        // name carries the process number 1, which is what the start-up cleaning goes by.
        QVERIFY(running.open(QIODevice::WriteOnly));
        running.close();
        startService();
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1008"), 10000);
        // The planted partial files hold the four bytes of "half", so a larger file proves a new
        // transfer and not a renamed leftover.
        QVERIFY(QFileInfo(path).size() > 4);
        QCOMPARE(leftovers(), QStringList{QFileInfo(running).fileName()});
        running.remove();
    }

    // The program ending mid-transfer is no failure: the song is back in line, the one behind
    // it does not start, and the next start fetches both.
    void aDownloadCutOffByTheEndWaitsForTheNextStart()
    {
        startService();
        fault({{"path", "/content/*"}, {"delayMs", 1200}, {"times", 1}});
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1009")));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf("1009"), int(DownloadState::downloading), 20000);
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1010")));
        // Cancelling all requests on the shared network stands for the program ending. The state
        // is compared on the next line without waiting, so the song must be back in line by the
        // time this call returns.
        m_root->network()->cancelAll();
        QCOMPARE(stateOf("1009"), int(DownloadState::willDownload));
        // Nothing to wait for: the point is that the next song does not start.
        QTest::qWait(300);
        QCOMPARE(stateOf("1010"), int(DownloadState::willDownload));
        QVERIFY(leftovers().isEmpty());
        startService();
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1009") && m_service->isDownload("1010"), 15000);
    }

    // A content server that sends a byte now and then never trips the transfer timeout; the
    // download is given up once a whole window stays under the floor.
    void aTricklingServerIsGivenUp()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTimer trickle;
        QList<QTcpSocket *> clients;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *c = server.nextPendingConnection();
            clients << c;
            connect(c, &QTcpSocket::readyRead, c, [c] {
                c->readAll();
                c->write("HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: 100000\r\n\r\n");
            });
        });
        connect(&trickle, &QTimer::timeout, this, [&] {
            for (QTcpSocket *c : std::as_const(clients))
                c->write("x");
        });
        // One byte every 100 ms comes to about ten bytes in a window of 1000 ms. At that rate the
        // announced 100000 bytes would take close to three hours.
        trickle.start(100);
        QTemporaryDir dir;
        ApiNetwork network(30000);
        QElapsedTimer clock;
        clock.start();
        const auto outcome = QCoro::waitFor(FileDownloader::download(
            &network, QUrl(QStringLiteral("http://127.0.0.1:%1/song.mp3").arg(server.serverPort())),
            dir.filePath(QStringLiteral("song.mp3")), {}, 1000));
        QCOMPARE(int(outcome.kind), int(FileDownloader::Outcome::TransferError));
        // Other transfer failures share the same kind, so the message is checked to make sure that
        // the floor on the rate ended this one.
        QVERIFY2(outcome.message.contains(QLatin1String("under")), qPrintable(outcome.message));
        // Well below the 30000 given to the network, so the end must have come from the one-second
        // window.
        QVERIFY(clock.elapsed() < 5000);
    }

    // A full disk is named as such, not as an unknown error.
    void aFullDiskSaysSo()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The body is sent in full, so the only thing left to fail is writing the file, and the
        // outcome must be FileError and not TransferError.
        answerEachRequest(server, 300000, 300000);
        ApiNetwork network(30000);
        // Every write to /dev/full fails as on a disk with no space left.
        const auto outcome = QCoro::waitFor(FileDownloader::download(
            &network, QUrl(QStringLiteral("http://127.0.0.1:%1/song.mp3").arg(server.serverPort())),
            QStringLiteral("/dev/full"), {}, 10000));
        QCOMPARE(int(outcome.kind), int(FileDownloader::Outcome::FileError));
        QVERIFY2(outcome.message.contains(QLatin1String("No space left"), Qt::CaseInsensitive),
                 qPrintable(outcome.message));
    }

    // A file the system will not delete keeps its record: the song is neither lost track of
    // nor left behind on the disk.
    void aFileThatCannotBeDeletedKeepsItsRecord()
    {
        bool deletable = false;
        // The flag is captured by reference, so setting it to true later changes what the running
        // service can delete without a restart.
        startService([&deletable](const QString &path) { return deletable && QFile::remove(path); });
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1004")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1004"), 10000);
        const auto d = record("1004");
        const QString file = *downloadPath(d->path(), d->ids());
        // The refusal is reported as false, and the song must still count as downloaded, since
        // record and file are both in place.
        QVERIFY(!QCoro::waitFor(m_service->removeDownload(QStringLiteral("1004"))));
        QVERIFY(record("1004") && QFile::exists(file));
        QVERIFY(m_service->isDownload("1004"));
        deletable = true;
        QVERIFY(QCoro::waitFor(m_service->removeDownload(QStringLiteral("1004"))));
        QVERIFY(!record("1004") && !QFile::exists(file));
    }

    // The database refusing one song's state fails that song for the run; the songs behind it
    // still download, and asking again tries it once more.
    void aRefusedWriteFailsThatSongAndTheLoopGoesOn()
    {
        {
            // The handle lives in its own block because removeDatabase expects that no
            // QSqlDatabase object for the connection is left; the same holds for the second block
            // below.
            auto raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(home->filePath(QStringLiteral("objects.db")));
            QVERIFY(raw.open());
            // The trigger fires on updates of the state alone, so the record for 1010 can still be
            // inserted and only its later state changes are refused.
            QVERIFY(QSqlQuery(raw).exec(
                QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF state ON DownloadDo WHEN NEW.id = '1010' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        QSignalSpy refused(&m_db, &ObjectDb::writeFailed);
        startService();
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1010")));
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1011")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1011"), 10000);
        QVERIFY(refused.size() >= 1);
        QVERIFY(!m_service->isDownload("1010"));
        // Looks at the model and not the database: the trigger also refuses to store the failed
        // state, so only the service's own list can show it.
        const auto stateShown = [this](const QString &id) {
            for (const DownloadDo &row : m_service->downloadsModel()->items())
                if (row.id() == id)
                    return row.state();
            return -1;
        };
        QCOMPARE(stateShown(QStringLiteral("1010")), int(DownloadState::failed));
        // The run has to be over before the trigger is dropped, so that the new request below
        // starts a run of its own.
        QTRY_VERIFY(!m_service->running());
        {
            auto raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(home->filePath(QStringLiteral("objects.db")));
            QVERIFY(raw.open());
            QVERIFY(QSqlQuery(raw).exec(QStringLiteral("DROP TRIGGER refuse")));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1010")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1010"), 10000);
    }

    void anUnwritableFolderFailsTheSongAndTheLoopGoesOn()
    {
        startService();
        // init removes only the inner folder, and when this test runs alone the parent does not
        // exist yet; without it the blocking file could not be created.
        QDir().mkpath(home->path() + QStringLiteral("/Music"));
        QFile blocker(folder()); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1009")));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf("1009"), int(DownloadState::failed), 10000);
        QTRY_VERIFY(!m_service->running());
        // With the file out of the way the folder can be created, and asking again must take the
        // song from failed to downloaded.
        QFile::remove(folder());
        QCoro::waitFor(m_service->addDownload(QStringLiteral("1009")));
        QTRY_VERIFY_WITH_TIMEOUT(m_service->isDownload("1009"), 10000);
    }
};

int main(int argc, char *argv[])
{
    // Downloads go to <home>/Music/Varuno: a home of the test's own.
    QTemporaryDir dir;
    home = &dir;
    // Set before the application object and anything that looks up standard paths, so neither
    // settings nor downloads reach the real home.
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    QCoreApplication app(argc, argv);
    // Declared after the directory and the application, so it is destroyed before both and its
    // database is closed while the folder still exists.
    TestDownloadService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_download_service.moc"
