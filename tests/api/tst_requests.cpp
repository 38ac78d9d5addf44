#include "api/answer_store.h"
#include "api/connectivity.h"
#include "api/album_provider.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "support/dialog_answerer.h"
#include "support/memory_credential_store.h"
#include "util/get_util.h"
#include "api/home_provider.h"
#include "platform/package_info.h"
#include "platform/plugin_registry.h"
#include "api/providers.h"
#include "api/search_provider.h"
#include "api/singer_provider.h"
#include "api/version_provider.h"
#include "api/api_network.h"
#include "controller/login_controller.h"
#include "main/services.h"
#include "session/shared_util.h"
#include "api/song_provider.h"
#include "support/standin_process.h"
#include "util/toast_util.h"
#include "platform/url_opener.h"
#include "util/owned_sleep.h"
#include "session/user_util.h"
#include "api/user_provider.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {
// What the user saw of one failure, besides the dialogs.
struct Seen
{
    // Texts in the order shown, so a comparison with a list also catches a toast shown twice.
    QStringList toasts;
    // Counts how often the sign-in dialog came up, whether or not it ended in a sign-in.
    int signIns = 0;
    QList<QUrl> opened;
};
}

class TestRequests : public QObject
{
    Q_OBJECT
    StandinProcess m_standin;
    // Holds the settings file and the database, so a run works on its own files; the folder goes
    // when this object does.
    QTemporaryDir m_dir;
    MemoryCredentialStore *m_store = nullptr;
    // Services gets a pointer to this registry, so it must outlive m_root.
    PluginRegistry m_plugins;
    std::unique_ptr<Services> m_root;
    UrlOpener *m_opener = nullptr;
    Seen m_seen;
    std::unique_ptr<DialogAnswerer> m_dialogs;
    // Read by the sign-in handler at the moment the dialog shows, so a test can change it between
    // two calls.
    bool m_signInLogsIn = false;

    QJsonArray requests(const QString &path)
    {
        return m_standin.controlGet(QStringLiteral("requests?path=") + QString::fromUtf8(QUrl::toPercentEncoding(path)))
            .value("requests")
            .toArray();
    }
    // A failed QCOMPARE returns from this helper and not from the test that called it; the test is
    // marked as failed but its next lines still run.
    void fault(const QJsonObject &f) { QCOMPARE(m_standin.control("faults", f).status, 200); }
    // A file that can't be opened reads as empty. Callers sync the settings first, so that the
    // bytes on disk match what is held in memory.
    QByteArray readSettings()
    {
        QFile file(m_dir.filePath("settings.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes QTest skip the test functions, so none of them runs without the
        // service.
        QVERIFY2(m_standin.start(), "the stand-in service did not start");
        qputenv("VARUNO_API_BASE_URL", m_standin.baseUrl().toUtf8());
        m_store = new MemoryCredentialStore(this);
        m_plugins.registerPlugin(QString::fromLatin1(PluginName::credentialStore), m_store);
        m_plugins.registerPlugin(QString::fromLatin1(PluginName::packageInfo), new PackageInfo(this));
        m_opener = new UrlOpener(this);
        // Notes the address instead of handing it to a browser, so a test can compare exactly
        // which pages would have been opened.
        m_opener->setOpenFunction([this](const QUrl &url) {
            m_seen.opened << url;
            return true;
        });
        m_plugins.registerPlugin(QString::fromLatin1(PluginName::urlOpener), m_opener);
        ServicesConfig config;
        config.settingsPath = m_dir.filePath("settings.ini");
        config.databasePath = m_dir.filePath("objects.sqlite");
        config.plugins = &m_plugins;
        // Built after the plugins are registered and the paths are set, since the configuration is
        // handed over here.
        m_root = std::make_unique<Services>(config);
        // Requests only: signing out leaves the (empty) route stack alone, so no home screen
        // starts calling the service behind the test's back.
        m_root->user()->setNavigateHome({});
        connect(m_root->toasts(), &ToastUtil::toastRequested, this, [this](const QString &t) { m_seen.toasts << t; });
        m_dialogs = std::make_unique<DialogAnswerer>(m_root->dialogs());
        // The sign-in dialog, answered at once: signed in when the test wants it, else closed.
        LoginDialog *login = m_root->loginDialog();
        connect(login, &LoginDialog::shownChanged, this, [this, login] {
            // The signal comes for closing as well as for showing; without this check one sign-in
            // would be counted twice.
            if (!login->shown())
                return;
            ++m_seen.signIns;
            if (m_signInLogsIn) {
                const QString token = m_standin.login(QStringLiteral("42"));
                m_root->user()->login(QStringLiteral("42"), QString(), token);
            }
            // Closes on the next turn of the event loop, after the code that is showing the dialog
            // has returned. The login above is done by then, so whoever waits for the dialog finds
            // the user signed in once it closes.
            QTimer::singleShot(0, login, &LoginDialog::close);
        });
    }

    // QTest calls this before each test function and again before each row of a data-driven one.
    void init()
    {
        m_seen = {};
        m_dialogs->clear();
        // A default answer lets a call that waits for its dialog go on; tests that need the other
        // answer set it themselves.
        m_dialogs->answerWith(DialogAnswerer::Answer::confirm);
        m_signInLogsIn = false;
        m_standin.control("faults/clear");
        // The log is emptied so that a count such as "one request to this path" covers the current
        // test alone.
        m_standin.control("requests/clear");
        // A row that spoilt the service leaves it taken as out of reach until the next probe;
        // each test starts with it in reach.
        m_root->connectivity()->reportReached();
    }

    void cleanupTestCase()
    {
        m_root.reset();
        m_standin.stop();
    }

    // Server answers and what the user sees of them.
    void failuresReachTheUser_data()
    {
        QTest::addColumn<QJsonObject>("spoil");
        QTest::addColumn<QString>("toast"); // key of the toast shown, or empty
        QTest::addColumn<QString>("dialogText"); // content of the dialog shown, or empty
        QTest::addColumn<int>("signIns");
        QTest::newRow("refusal shows its message")
            << QJsonObject{{"errorCode", "7"}, {"msg", "no such album"}} << QString() << "no such album" << 0;
        // The one row that expects a sign-in. With no message from the server, the dialog's
        // content is the literal text "unknownError", not a translated string. The sign-in dialog
        // is merely closed here, since init sets m_signInLogsIn to false.
        QTest::newRow("code 11 without msg") << QJsonObject{{"errorCode", "11"}} << QString() << "unknownError" << 1;
        // The code is expected as a string: "0" is success, as the redirect test's answer shows,
        // while the number 0 counts as a broken answer.
        QTest::newRow("errorCode as number 0") << QJsonObject{{"errorCode", 0}} << "system_error" << QString() << 0;
        // A negative code is treated as a broken answer and not as a refusal, so its message "x"
        // must not reach the user.
        QTest::newRow("code below 1") << QJsonObject{{"errorCode", "-3"}, {"msg", "x"}} << "system_error" << QString()
                                      << 0;
        QTest::newRow("empty body") << QJsonObject{{"body", "empty"}} << "system_error" << QString() << 0;
        QTest::newRow("not json") << QJsonObject{{"body", "not-json"}} << "system_error" << QString() << 0;
        QTest::newRow("http 500") << QJsonObject{{"status", 500}} << "system_error" << QString() << 0;
        QTest::newRow("dropped connection") << QJsonObject{{"drop", true}} << "system_error" << QString() << 0;
        QTest::newRow("cut off answer") << QJsonObject{{"truncateAfter", 5}} << "system_error" << QString() << 0;
    }
    void failuresReachTheUser()
    {
        QFETCH(QJsonObject, spoil);
        QFETCH(QString, toast);
        QFETCH(QString, dialogText);
        QFETCH(int, signIns);
        // The rows name just the fault; the path is the same for them all and is added here.
        spoil.insert("path", "/home/homelist");
        fault(spoil);
        const auto result = QCoro::waitFor(m_root->api()->home()->home());
        QVERIFY(!result);
        // Compares the whole list, so an extra toast fails too. For "http 500" the list must be
        // exactly the system_error text, and for a refusal it must be empty.
        QCOMPARE(m_seen.toasts, toast.isEmpty() ? QStringList() : QStringList{Strings::get(toast)});
        if (dialogText.isEmpty()) {
            QVERIFY(m_dialogs->opened().isEmpty());
        } else {
            // Must come before opened()[0]: on a mismatch QCOMPARE leaves the test, so the index
            // is not used on an empty list.
            QCOMPARE(m_dialogs->count(), 1);
            QCOMPARE(m_dialogs->opened()[0].value("title").toString(), Strings::get("failed"));
            QCOMPARE(m_dialogs->opened()[0].value("content").toString(), dialogText);
            QCOMPARE(m_dialogs->opened()[0].value("textConfirm").toString(), Strings::get("know"));
            QVERIFY(!m_dialogs->opened()[0].value("hasCancel").toBool());
        }
        QCOMPARE(m_seen.signIns, signIns);
    }

    void membershipRefusalOpensThePageOnlyOnYes()
    {
        // The user has to be signed in because the id 42 becomes the last part of the page address
        // checked below.
        m_root->user()->login(QStringLiteral("42"), QString(), m_standin.login(QStringLiteral("42")));
        for (const auto answer : {DialogAnswerer::Answer::cancel, DialogAnswerer::Answer::confirm}) {
            // init runs once for the whole test, so each pass of the loop clears the recorders
            // itself. Otherwise the second pass would count the first one's dialog as well.
            m_seen = {};
            m_dialogs->clear();
            m_dialogs->answerWith(answer);
            // Limited to one call by "times", and so set anew in each pass.
            fault({{"path", "/home/homelist"}, {"errorCode", "12"}, {"msg", "members only"}, {"times", 1}});
            QVERIFY(!QCoro::waitFor(m_root->api()->home()->home()));
            QCOMPARE(m_dialogs->count(), 1);
            QCOMPARE(m_dialogs->opened()[0].value("textConfirm").toString(), Strings::get("buy_vip"));
            QCOMPARE(m_dialogs->opened()[0].value("textCancel").toString(), Strings::get("cancel"));
            // After "cancel" nothing may be opened. After "confirm" exactly one page is, made of
            // the service's base address, a fixed path and the user's id.
            if (answer == DialogAnswerer::Answer::cancel)
                QVERIFY(m_seen.opened.isEmpty());
            else
                QCOMPARE(m_seen.opened, QList<QUrl>{QUrl(m_standin.baseUrl() + "/web/#/select/prize/42")});
        }
        // Waits for the sign-out to finish; signInGate starts by checking that nobody is signed
        // in.
        QCoro::waitFor(m_root->user()->logout());
    }

    void noServerIsASystemError()
    {
        BaseApiProvider lonely(m_root->apiContext());
        lonely.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
        // postResult hands the error back without showing it. The toast comes from handleError
        // below, which is why exactly one is expected at the end.
        const auto r = QCoro::waitFor(lonely.postResult<QString>(BaseApiProvider::emptyText(), "/home/homelist"));
        QVERIFY(r.error);
        // This kind also covers a connection that never gave an HTTP status; the code is then -1.
        QCOMPARE(r.error->kind, ApiError::HttpNot200);
        QCOMPARE(r.error->code, -1);
        QCoro::waitFor(lonely.handleError(*r.error));
        QCOMPARE(m_seen.toasts, QStringList{Strings::get("system_error")});
    }

    void tricklingServerFailsAtTheTimeLimit()
    {
        // Answers a promised 1000-byte body one byte a second: never silent long enough for
        // an inactivity timer, never done.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTimer drip;
        // Sockets may be deleted when their connection ends. QPointer turns null in that case, and
        // the timer below skips such entries.
        QList<QPointer<QTcpSocket>> clients;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *c = server.nextPendingConnection();
            // Full headers and the first byte of the body, so the client has a valid answer under
            // way and can't fail on the status.
            c->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{");
            clients << c;
        });
        connect(&drip, &QTimer::timeout, this, [&] {
            for (auto &c : clients)
                if (c)
                    c->write(" ");
        });
        drip.start(1000);

        BaseApiProvider slow(m_root->apiContext());
        slow.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
        QElapsedTimer clock;
        clock.start();
        std::optional<ApiResult<QString>> result;
        // The coroutine uses this lambda's captures after it has suspended, so the lambda and the
        // returned task both need a name and must live until the result is there.
        auto call = [&]() -> QCoro::Task<> {
            result = co_await slow.postResult<QString>(BaseApiProvider::emptyText(), QStringLiteral("/home/homelist"));
        };
        auto running = call();
        // Keeps the event loop turning, which the server, the drip timer and the call need because
        // they share this thread. The 15 seconds must stay above timeoutMs, or the wait gives up
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
        QVERIFY(result->error);
        QCOMPARE(result->error->kind, ApiError::HttpNot200);
        QCOMPARE(result->error->code, -1);
        // The lower bound shows that the call was not ended early, with 100 ms allowed for timers
        // that fire a little soon. The upper bound shows that the arriving bytes did not extend
        // the limit: at one byte a second the body would need over 16 minutes.
        QVERIFY2(clock.elapsed() >= BaseApiProvider::timeoutMs - 100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < BaseApiProvider::timeoutMs + 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // When the services go, calls still waiting end at once and quietly (a call left waiting
    // when the program ends is never finished), and a pause ends with its owner.
    void callsAndPausesEndWithTheirOwners()
    {
        // The delay is longer than the 3000 ms allowed below, so a call that ends within that time
        // was ended by cancelAll and not by the answer.
        fault(QJsonObject{{"path", "/home/homelist"}, {"delayMs", 4000}});
        BaseApiProvider provider(m_root->apiContext());
        provider.setBaseUrl(m_standin.baseUrl());
        QElapsedTimer clock;
        clock.start();
        // Two layers: the outer optional tells whether the call has ended, the inner one whether
        // it brought a value. A cancelled call has the outer and not the inner.
        std::optional<std::optional<QString>> result;
        auto call = [&]() -> QCoro::Task<> {
            result = co_await provider.postModel<QString>(BaseApiProvider::emptyText(),
                                                          QStringLiteral("/home/homelist"));
        };
        auto running = call();
        QTRY_COMPARE(requests(QStringLiteral("/home/homelist")).size(), 1);
        QVERIFY(!result);
        // The result is checked straight after this, with no turn of the event loop between, so
        // the waiting coroutine must be resumed before cancelAll returns.
        m_root->network()->cancelAll();
        QVERIFY(result.has_value());
        QVERIFY(!result->has_value());
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // Nothing to wait for: the point is that no notice and no dialog come.
        QTest::qWait(50);
        QVERIFY(m_seen.toasts.isEmpty());
        QVERIFY(m_dialogs->opened().isEmpty());
        // Calls made afterwards go through as ever.
        m_standin.control("faults/clear");
        const auto after = QCoro::waitFor(provider.postResult<QString>(BaseApiProvider::emptyText(), "/home/homelist"));
        QVERIFY(!after.error);

        // A pause: woken by its owner's end, not by the clock.
        auto owner = std::make_unique<QObject>();
        bool woke = false;
        // The owner and the time are parameters, which are kept with the suspended coroutine; woke
        // is reached through the lambda, which therefore has to outlive the pause.
        auto pause = [&](QObject *o, std::chrono::milliseconds ms) -> QCoro::Task<> {
            co_await sleepWithin(o, ms);
            woke = true;
        };
        // Sixty seconds is far beyond the test's length, so waking can't come from the clock.
        auto pausing = pause(owner.get(), std::chrono::seconds(60));
        // Nothing to wait for: the point is that the pause does not end by itself.
        QTest::qWait(20);
        QVERIFY(!woke);
        // Deleting the owner must resume the pause at once, since woke is read on the next line
        // without running the event loop.
        owner.reset();
        QVERIFY(woke);
        // And by the clock while the owner stays.
        QObject stays;
        woke = false;
        auto shortPause = pause(&stays, std::chrono::milliseconds(100));
        QVERIFY(!woke);
        QTRY_VERIFY_WITH_TIMEOUT(woke, 10000);
    }

    // A redirect to another host or port would hand it the whole call, token included: only
    // redirects within the server's own origin are followed.
    void redirectsStayWithinTheServer()
    {
        // Two servers on the same host, with ports picked by the system. The differing port alone
        // makes them different origins.
        QTcpServer elsewhere, server;
        QVERIFY(elsewhere.listen(QHostAddress::LocalHost) && server.listen(QHostAddress::LocalHost));
        int elsewhereCalls = 0;
        QByteArrayList seenHere;
        connect(&elsewhere, &QTcpServer::newConnection, this, [&] {
            ++elsewhereCalls;
            elsewhere.nextPendingConnection()->close();
        });
        QString target;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *c = server.nextPendingConnection();
            // Data may arrive in pieces. A piece that doesn't begin with "POST", such as a body
            // sent on its own, is skipped, so each request is answered once, at its head.
            connect(c, &QTcpSocket::readyRead, c, [&, c] {
                const QByteArray request = c->readAll();
                if (!request.startsWith("POST"))
                    return;
                seenHere << request.left(request.indexOf('\r'));
                if (request.startsWith("POST /home/homelist")) {
                    // Status 307 keeps the method and body, so a followed redirect arrives as
                    // another POST. target is captured by reference and read at this moment, which
                    // lets the two halves of the test send the caller to different places.
                    c->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + target.toUtf8()
                             + "\r\nContent-Length: 0\r\n\r\n");
                } else {
                    const QByteArray body = R"({"errorCode":"0","data":"moved"})";
                    c->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                }
            });
        });
        BaseApiProvider api(m_root->apiContext());
        api.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
        std::optional<ApiResult<QString>> result;
        auto run = [&]() -> QCoro::Task<> {
            result = co_await api.postResult<QString>(BaseApiProvider::emptyText(), QStringLiteral("/home/homelist"));
        };
        // Same origin, another path: followed.
        target = QStringLiteral("/home/moved");
        {
            // The inner block ends the finished task before result is used again for the second
            // run.
            auto running = run();
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        }
        // error is empty when the check holds, and the message may be built even then, so it is
        // read only if present.
        QVERIFY2(!result->error, qPrintable(result->error ? result->error->message : QString()));
        QCOMPARE(seenHere.last(), QByteArray("POST /home/moved HTTP/1.1"));
        // Another port: refused before anything is sent there.
        target = QStringLiteral("http://127.0.0.1:%1/home/homelist").arg(elsewhere.serverPort());
        // Without this reset the next wait would see the first run's result and return at once.
        result.reset();
        {
            auto running = run();
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        }
        QVERIFY(result->error);
        // Asks for the reason in the message, so that some other failure, such as a refused
        // connection, does not pass for a redirect that was turned down.
        QVERIFY2(result->error->message.contains(QLatin1String("redirected")), qPrintable(result->error->message));
        // Nothing to wait for: the point is that no connection reaches the other port.
        QTest::qWait(200);
        QCOMPARE(elsewhereCalls, 0);
    }

    // An answer that keeps streaming, or announces more than the limit, is cut at its path's
    // limit: a list of songs may be far longer than other answers.
    void answersBeyondTheLimitAreCut_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("announced length")
            << true << QStringLiteral("/home/homelist") << BaseApiProvider::maxAnswerBytes;
        QTest::newRow("no length, endless")
            << false << QStringLiteral("/home/homelist") << BaseApiProvider::maxAnswerBytes;
        QTest::newRow("album songs, announced")
            << true << QStringLiteral("/PcAlbumSong/getSongList") << BaseApiProvider::maxSongListBytes;
        QTest::newRow("album songs, endless")
            << false << QStringLiteral("/PcAlbumSong/getSongList") << BaseApiProvider::maxSongListBytes;
    }
    void answersBeyondTheLimitAreCut()
    {
        QFETCH(bool, announced);
        QFETCH(QString, path);
        QFETCH(qint64, limit);
        // If the two limits were equal, the song list rows could not tell which of them had been
        // applied.
        QVERIFY(BaseApiProvider::maxSongListBytes > BaseApiProvider::maxAnswerBytes);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTimer pour;
        QList<QPointer<QTcpSocket>> clients;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *c = server.nextPendingConnection();
            // The first form promises 100000000 bytes, so the length alone can give the call away.
            // The second gives no length, so the body would end with the connection and the limit
            // has to be found by counting.
            c->write(announced
                         ? "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n["
                         : "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[");
            clients << c;
        });
        // 256 KiB of spaces, which JSON allows between values: the answer gets long without
        // becoming malformed.
        const QByteArray chunk(256 * 1024, ' ');
        connect(&pour, &QTimer::timeout, this, [&] {
            // Tops up a socket while less than 4 * 262144 = 1048576 bytes wait to be sent. The
            // timer fires every millisecond, so without this check the unsent data would pile up
            // in memory faster than the client reads it.
            for (auto &c : clients)
                if (c && c->bytesToWrite() < 4 * chunk.size())
                    c->write(chunk);
        });
        pour.start(1);
        BaseApiProvider api(m_root->apiContext());
        api.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
        std::optional<ApiResult<QString>> result;
        auto run = [&]() -> QCoro::Task<> {
            result = co_await api.postResult<QString>(BaseApiProvider::emptyText(), path);
        };
        auto running = run();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
        QVERIFY(result->error);
        // The message names the limit in bytes, which proves that the limit chosen for this path
        // was used and not just that the call failed.
        QVERIFY2(result->error->message.contains(QStringLiteral("longer than %1 bytes").arg(limit)),
                 qPrintable(result->error->message));
    }

    void bodiesAreSentExactly()
    {
        // Signed out: the caller's fields, then the common ones, no token or user.
        // (The service may refuse a signed-out favourite; the body is what counts here.)
        QCoro::waitFor(m_root->api()->album()->favorite(QStringLiteral("101")));
        QJsonArray sent = requests("/palbum/favoriteAlbum");
        QCOMPARE(sent.size(), 1);
        QJsonObject request = sent[0].toObject();
        QCOMPARE(request.value("headers").toObject().value("content-type").toString(),
                 QStringLiteral("application/json; charset=utf-8"));
        // The log keeps the raw body as base64, so the comparison covers the order of the fields
        // and the spacing, which parsed JSON would hide.
        QByteArray body = QByteArray::fromBase64(request.value("bodyBase64").toString().toLatin1());
        QCOMPARE(
            body,
            QStringLiteral("{\"albumid\":\"101\",\"deviceid\":\"%1\",\"platform\":\"linux\",\"appversion\":\"%2\"}")
                .arg(m_root->settings()->getDeviceId(), QStringLiteral(VARUNO_VERSION))
                .toUtf8());
        // Compared with the size in bytes, after the UTF-8 encoding, which is what the header must
        // count.
        QCOMPARE(request.value("headers").toObject().value("content-length").toString().toInt(), body.size());

        // Signed in: token and user id follow, in that order.
        const QString token = m_standin.login(QStringLiteral("42"));
        m_root->user()->login(QStringLiteral("42"), QString(), token);
        QVERIFY(QCoro::waitFor(m_root->api()->album()->likeMusic(QStringLiteral("1001"))));
        sent = requests("/Palbum/addmusic");
        QCOMPARE(sent.size(), 1);
        body = QByteArray::fromBase64(sent[0].toObject().value("bodyBase64").toString().toLatin1());
        // likeMusic posts to the same path as addMusic but supplies the album id "2" itself,
        // placed after the caller's song id and before the common fields.
        QCOMPARE(body,
                 QStringLiteral("{\"songid\":\"1001\",\"albumid\":\"2\",\"deviceid\":\"%1\",\"platform\":\"linux\","
                                "\"appversion\":\"%2\",\"token\":\"%3\",\"userid\":\"42\"}")
                     .arg(m_root->settings()->getDeviceId(), QStringLiteral(VARUNO_VERSION), token)
                     .toUtf8());
        // The same device identifier every time.
        QVERIFY(QCoro::waitFor(m_root->api()->album()->favorite(QStringLiteral("102"))));
        // The log now holds both favourite calls, for 101 and 102, so the last one is read. Field
        // order does not matter here, and the parsed form is enough.
        QCOMPARE(
            requests("/palbum/favoriteAlbum").last().toObject().value("json").toObject().value("deviceid").toString(),
            m_root->settings()->getDeviceId());
        QCoro::waitFor(m_root->user()->logout());
    }

    void signInGate()
    {
        // Needs a signed-out start, which relies on the earlier tests having signed out.
        QVERIFY(!m_root->user()->isLogin());
        // Cancelled sign-in: nothing is sent, nothing shown, no value.
        QVERIFY(!QCoro::waitFor(m_root->api()->album()->addMusic(QStringLiteral("s1"), QStringLiteral("5"))));
        QCOMPARE(m_seen.signIns, 1);
        QVERIFY(requests("/Palbum/addmusic").isEmpty());
        QVERIFY(m_seen.toasts.isEmpty() && m_dialogs->opened().isEmpty());
        // A path outside the list is not gated.
        QVERIFY(QCoro::waitFor(m_root->api()->song()->newSongs()));
        // Still 1 from the cancelled call above, so newSongs did not bring up the dialog.
        QCOMPARE(m_seen.signIns, 1);
        // Signing in within the gate lets the call through.
        m_signInLogsIn = true;
        QCoro::waitFor(m_root->api()->album()->createdAlbum());
        // One from the cancelled attempt plus one now. The request logged below shows that the
        // held call was sent after the sign-in; its own result is not checked.
        QCOMPARE(m_seen.signIns, 2);
        QCOMPARE(requests("/Palbum/getAlbumList").size(), 1);
        QCoro::waitFor(m_root->user()->logout());
    }

    void likeFlagsAndQuietFailures()
    {
        m_root->user()->login(QStringLiteral("42"), QString(), m_standin.login(QStringLiteral("42")));
        auto *songs = m_root->api()->song();
        const auto detail = QCoro::waitFor(songs->detail(QStringLiteral("1001")));
        QVERIFY(detail);
        QVERIFY(detail->path);
        QVERIFY(QCoro::waitFor(m_root->api()->album()->likeMusic(QStringLiteral("1001"))));
        // isLike has three outcomes: true, false, and no value when the call fails. A failure must
        // therefore not be read as "not liked".
        QCOMPARE(QCoro::waitFor(songs->isLike(QStringLiteral("1001"))), std::optional<bool>(true));
        QVERIFY(QCoro::waitFor(m_root->api()->album()->unlikeMusic(QStringLiteral("1001"))));
        QCOMPARE(QCoro::waitFor(songs->isLike(QStringLiteral("1001"))), std::optional<bool>(false));
        // isLike and detail fail without a word to the user.
        fault({{"path", "/Palbum/isLikeMusic"}, {"status", 500}});
        // A refusal with code 7 opens a dialog for home(); the same answer to detail() must give
        // just an empty result.
        fault({{"path", "/pcsong/getPath"}, {"errorCode", "7"}, {"msg", "x"}});
        QCOMPARE(QCoro::waitFor(songs->isLike(QStringLiteral("1001"))), std::nullopt);
        QVERIFY(!QCoro::waitFor(songs->detail(QStringLiteral("1001"))));
        QVERIFY(m_seen.toasts.isEmpty() && m_dialogs->opened().isEmpty());
        // The user comes from the member "user".
        const auto user = QCoro::waitFor(m_root->api()->user()->info());
        QVERIFY(user);
        QCOMPARE(user->id, QStringLiteral("42"));
        QCoro::waitFor(m_root->user()->logout());
    }

    // Every endpoint group under every fault the service can show, all groups at once: each
    // call ends within the time limit, and the user hears of it as the call's kind says (a
    // dialog for a refusal, a notice for a broken answer, nothing from the quiet calls);
    // the sign-in and the settings are left as they were.
    void faultMatrix_data()
    {
        QTest::addColumn<QJsonObject>("spoil");
        QTest::addColumn<QString>("outcome"); // "dialog" or "toast" from each loud call
        QTest::newRow("refusal") << QJsonObject{{"errorCode", "7"}, {"msg", "refused"}} << "dialog";
        QTest::newRow("http 500") << QJsonObject{{"status", 500}} << "toast";
        QTest::newRow("http 404") << QJsonObject{{"status", 404}} << "toast";
        QTest::newRow("empty body") << QJsonObject{{"body", "empty"}} << "toast";
        QTest::newRow("not json") << QJsonObject{{"body", "not-json"}} << "toast";
        QTest::newRow("dropped") << QJsonObject{{"drop", true}} << "toast";
        QTest::newRow("cut off") << QJsonObject{{"truncateAfter", 3}} << "toast";
        // The connection stays open with the answer unfinished, so nothing but the time limit can
        // end the call.
        QTest::newRow("stalled after a few bytes") << QJsonObject{{"stallAfter", 4}} << "toast";
        // Works while BaseApiProvider::timeoutMs is below 7000 ms; if that limit is raised, this
        // delay must grow with it.
        QTest::newRow("slower than the limit") << QJsonObject{{"delayMs", 7000}} << "toast";
    }
    void faultMatrix()
    {
        QFETCH(QJsonObject, spoil);
        QFETCH(QString, outcome);
        m_root->user()->login(QStringLiteral("42"), QString(), m_standin.login(QStringLiteral("42")));
        const QString token = QCoro::waitFor(m_root->user()->token()).value_or(QString());
        QVERIFY(!token.isEmpty());
        // Writes the sign-in to disk before the copy is taken, so a late write of it is not
        // mistaken for a change made by a failing call.
        m_root->settings()->sync();
        const QByteArray settingsBefore = readSettings();
        // The pattern spoils whichever path a call uses, so the row's fault meets all the groups.
        spoil.insert("path", "/*");
        fault(spoil);
        // Without the answers kept by earlier calls, a call out of reach has nothing to show
        // instead and its failure reaches the listener.
        QVERIFY(QDir(m_root->answers()->folder()).removeRecursively());

        // The groups' calls; the quiet ones report to their caller only.
        int loud = 0, ended = 0;
        // Numbers of the calls not yet back, in the order started from 0, used for the message
        // when the wait runs out.
        QStringList open;
        std::vector<QCoro::Task<>> calls;
        // Starts one call and keeps its task without waiting, so the calls overlap. The number
        // goes into open first, because the coroutine may finish, and remove it, before push_back
        // returns. The inner lambda captures nothing: what it needs comes as parameters, which
        // stay valid after the lambda itself is gone.
        const auto run = [&](auto task, bool quiet) {
            loud += quiet ? 0 : 1;
            open << QString::number(calls.size());
            calls.push_back([](auto t, int &done, QStringList &open, QString name) -> QCoro::Task<> {
                const auto result = co_await std::move(t);
                // A call that wrongly succeeds leaves open but is not counted, so ended stays
                // below all and the wait below fails with an empty list of names.
                if (!result)
                    ++done;
                open.removeOne(name);
            }(std::move(task), ended, open, QString::number(calls.size())));
        };
        run(m_root->api()->home()->home(), false);
        run(m_root->api()->album()->album(QStringLiteral("101")), false);
        run(m_root->api()->album()->albumsGroup(QStringLiteral("11")), false);
        run(m_root->api()->album()->favorite(QStringLiteral("101")), false);
        run(m_root->api()->album()->userAlbum(), false);
        run(m_root->api()->singer()->singers(QString()), false);
        run(m_root->api()->singer()->singer(QStringLiteral("1")), false);
        run(m_root->api()->song()->newSongs(), false);
        run(m_root->api()->song()->download(QStringLiteral("1001")), false);
        run(m_root->api()->search()->search(QStringLiteral("a")), false);
        run(m_root->api()->user()->info(), false);
        run(m_root->api()->user()->vipBuyList(), false);
        run(m_root->api()->version()->checkUpdate(), false);
        run(m_root->api()->song()->detail(QStringLiteral("1001")), true);
        run(m_root->api()->song()->isLike(QStringLiteral("1001")), true);
        // Here 15 calls, of which 13 are loud and 2 quiet: a "dialog" row expects 13 dialogs and a
        // "toast" row 13 toasts.
        const int all = int(calls.size());

        QElapsedTimer clock;
        clock.start();
        // The limit, the time the answers take on a slow machine, and the dialogs' answers.
        QTRY_VERIFY2_WITH_TIMEOUT(ended == all,
                                  qPrintable(QStringLiteral("calls still open or not failed: ") + open.join(u' ')),
                                  BaseApiProvider::timeoutMs + 5000);
        // Since the calls run side by side, one time limit plus the allowance covers them
        // together; run one after another, the slow rows would not fit.
        QVERIFY2(clock.elapsed() < BaseApiProvider::timeoutMs + 5000, qPrintable(QString::number(clock.elapsed())));
        // Each call has shown its failure before it ended. Nothing to wait for: the point is
        // that no late notice or dialog follows.
        QTest::qWait(100);
        if (outcome == u"dialog") {
            QCOMPARE(m_dialogs->count(), loud);
            for (const QVariantMap &d : m_dialogs->opened())
                QCOMPARE(d.value("content").toString(), QStringLiteral("refused"));
            QVERIFY(m_seen.toasts.isEmpty());
        } else {
            // Builds a list of loud copies of the same text, so both the number and the wording
            // are compared.
            QCOMPARE(m_seen.toasts, QStringList(loud, Strings::get(QStringLiteral("system_error"))));
            QVERIFY(m_dialogs->opened().isEmpty());
        }
        // None of these faults may ask for a sign-in or end the session: the user id, the token
        // and the bytes of the settings file must match those from before.
        QCOMPARE(m_seen.signIns, 0);
        QCOMPARE(m_root->user()->userId(), QStringLiteral("42"));
        QCOMPARE(QCoro::waitFor(m_root->user()->token()).value_or(QString()), token);
        m_root->settings()->sync();
        QCOMPARE(readSettings(), settingsBefore);
        // Lifted before signing out, since the pattern would spoil any request made while doing
        // so.
        m_standin.control("faults/clear");
        QCoro::waitFor(m_root->user()->logout());
    }

    void everyEndpointDecodesTheStandinsAnswers()
    {
        m_root->user()->login(QStringLiteral("42"), QString(), m_standin.login(QStringLiteral("42")));
        const auto home = QCoro::waitFor(m_root->api()->home()->home());
        QVERIFY(home && !home->isEmpty());
        const auto albums = QCoro::waitFor(m_root->api()->album()->albumsGroup(QStringLiteral("11")));
        // Checked before first() is used below, which needs a list with at least one entry.
        QVERIFY(albums && !albums->isEmpty());
        const auto album = QCoro::waitFor(m_root->api()->album()->album(albums->first().id));
        QVERIFY(album && !album->songs.isEmpty());
        QVERIFY(QCoro::waitFor(m_root->api()->song()->newSongs()));
        QVERIFY(QCoro::waitFor(m_root->api()->song()->share(QStringLiteral("1001"))));
        QVERIFY(QCoro::waitFor(m_root->api()->album()->userAlbum()));
        QVERIFY(QCoro::waitFor(m_root->api()->user()->vipBuyList()));
        // A value alone would not show that a call also complained, so silence is checked for the
        // calls above as a whole.
        QVERIFY(m_seen.toasts.isEmpty() && m_dialogs->opened().isEmpty());
        QCoro::waitFor(m_root->user()->logout());
    }
};

// Runs on a QCoreApplication, without a display. The include that follows brings in the
// meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"
