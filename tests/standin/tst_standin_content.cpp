// Content files with Range, the web pages, and who may use the controls.

#include "support/standin_process.h"

#include <QTest>

class TestStandinContent : public QObject
{
    Q_OBJECT

    StandinProcess m_server;
    // The full body of m_audio, filled in initTestCase and only read afterwards. Its size is also
    // the total expected in Content-Range.
    QByteArray m_whole;
    const QString m_audio = QStringLiteral("/content/audio/clip_02.flac");

private Q_SLOTS:
    void initTestCase()
    {
        // When a check fails in initTestCase, Qt Test skips the test functions, so none of them
        // runs with an empty m_whole.
        QVERIFY(m_server.start());
        const auto whole = m_server.get(m_audio);
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.header("Accept-Ranges"), QByteArray("bytes"));
        QCOMPARE(whole.header("Content-Type"), QByteArray("audio/flac"));
        m_whole = whole.body;
        // A FLAC stream opens with these four bytes, so some other body sent with status 200
        // cannot become the reference.
        QVERIFY(m_whole.startsWith("fLaC"));
    }

    void ranges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("length"); // -1: to the end
        // Both ends of a range are inclusive, so 0-99 is 100 bytes.
        QTest::newRow("head of file") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(100);
        QTest::newRow("resume") << QByteArray("bytes=1000-") << 206 << qint64(1000) << qint64(-1);
        // A negative first counts back from the end of the file, because the row cannot know the
        // size.
        QTest::newRow("tail") << QByteArray("bytes=-10") << 206 << qint64(-10) << qint64(10);
        QTest::newRow("past the end") << QByteArray("bytes=999999999-") << 416 << qint64(0) << qint64(0);
        // An unknown unit is ignored rather than refused: status 200 with the complete body.
        QTest::newRow("not understood") << QByteArray("lines=1-2") << 200 << qint64(0) << qint64(-1);
    }

    void ranges()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        const qint64 size = m_whole.size();
        const auto reply = m_server.get(m_audio, {{"Range", range}});
        QCOMPARE(reply.status, status);
        // A refused range has no slice to compare. Its Content-Range carries only the total size,
        // so the row's first and length are not used.
        if (status == 416) {
            QCOMPARE(reply.header("Content-Range"), "bytes */" + QByteArray::number(size));
            return;
        }
        // Resolve start before count, which depends on it. For a file of 5000 bytes, the tail row
        // gives start 4990 and count 10, and the header must read "bytes 4990-4999/5000".
        const qint64 start = first < 0 ? size + first : first;
        const qint64 count = length < 0 ? size - start : length;
        QCOMPARE(reply.body, m_whole.mid(start, count));
        QCOMPARE(reply.header("Content-Length").toLongLong(), count);
        if (status == 206) {
            QCOMPARE(reply.header("Content-Range"),
                     "bytes " + QByteArray::number(start) + '-' + QByteArray::number(start + count - 1) + '/'
                         + QByteArray::number(size));
        }
    }

    void headTellsTheSizeOnly()
    {
        const auto reply = m_server.get(m_audio, {}, "HEAD");
        QCOMPARE(reply.error, QNetworkReply::NoError);
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.body.isEmpty());
        // HEAD has to announce the same length as a GET while sending no body.
        QCOMPARE(reply.header("Content-Length").toLongLong(), qint64(m_whole.size()));
    }

    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        for (const char *page : {"/web/help.html", "/web/agreement.html", "/web/privacy.html", "/web/index.html",
                                 "/web/download.html", "/web/", "/web/share.html"})
            QTest::newRow(page) << QString::fromLatin1(page) << 200 << QByteArray("text/html; charset=utf-8");
        QTest::newRow("placeholder") << "/content/images/placeholder.png" << 200 << QByteArray("image/png");
        QTest::newRow("artwork") << "/content/images/artwork.png" << 200 << QByteArray("image/png");
        QTest::newRow("default artwork") << "/staticweb/img/mindex-bg.jpg" << 200 << QByteArray("image/jpeg");
        QTest::newRow("help") << "/help" << 200 << QByteArray("text/html; charset=utf-8");
        QTest::newRow("album cover") << "/content/covers/album_101.png" << 200 << QByteArray("image/png");
        QTest::newRow("scan help") << "/content/2/2022091501.jpg" << 200 << QByteArray("image/jpeg");
        QTest::newRow("mp3") << "/content/audio/clip_01.mp3" << 200 << QByteArray("audio/mpeg");
        // An empty type switches off the Content-Type check in files().
        QTest::newRow("missing") << "/content/audio/none.mp3" << 404 << QByteArray();
        // %2E%2E is ".." percent-encoded, so once decoded the path points above /content. It has
        // to end in a plain 404.
        QTest::newRow("escape by dots") << "/content/%2E%2E/state.sqlite" << 404 << QByteArray();
        QTest::newRow("unknown page") << "/web/../standin.json" << 404 << QByteArray();
        // The size is part of the file name. 2MB.bin is served in the next test, while this size
        // counts as a missing file.
        QTest::newRow("bench too big") << "/content/bench/9999MB.bin" << 404 << QByteArray();
    }

    void files()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        const auto reply = m_server.get(path);
        QCOMPARE(reply.status, status);
        if (!type.isEmpty())
            QCOMPARE(reply.header("Content-Type"), type);
    }

    void benchFileIsStableAndRanged()
    {
        const auto whole = m_server.get("/content/bench/2MB.bin");
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.body.size(), 2 * 1024 * 1024);
        const auto part = m_server.get("/content/bench/2MB.bin", {{"Range", "bytes=1048576-"}});
        QCOMPARE(part.status, 206);
        // 1048576 is the middle of the 2 MiB file. The two halves come from separate requests, so
        // they agree only if a byte depends on its position and not on the request.
        QCOMPARE(part.body, whole.body.mid(1048576));
    }

    void controlsAreForLocalTools_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("status");
        // An empty header name means that no extra header is sent.
        QTest::newRow("plain tool") << QByteArray() << QByteArray() << 200;
        QTest::newRow("web page elsewhere") << QByteArray("Origin") << QByteArray("http://example.org") << 403;
        // Even a loopback Origin is turned away from the controls, which is stricter than /web/buy
        // below.
        QTest::newRow("own page") << QByteArray("Origin") << QByteArray("http://127.0.0.1") << 403;
        // The connection goes to the same service; the foreign name in Host is enough for 403.
        QTest::newRow("foreign host name") << QByteArray("Host") << QByteArray("evil.example:8765") << 403;
    }

    void controlsAreForLocalTools()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, value);
        QFETCH(int, status);
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!header.isEmpty())
            headers.append({header, value});
        const auto reply = m_server.post("/_control/login", "{}", headers);
        QCOMPARE(reply.status, status);
        // Checked both ways: a 200 must carry a token and a 403 must not.
        QCOMPARE(reply.json.contains("token"), status == 200);
    }

    void membershipShopBuysOnlyFromItsOwnPage()
    {
        const QByteArray body = "{\"userid\":\"8\",\"package\":\"31\"}";
        // An origin includes its port, so it is built from the port this process listens on.
        const QByteArray own = "http://127.0.0.1:" + QByteArray::number(m_server.httpPort());
        // Both purchases send the same body, so the Origin alone decides between 403 and 200.
        QCOMPARE(m_server.post("/web/buy", body, {{"Origin", "http://example.org"}}).status, 403);
        const auto bought = m_server.post("/web/buy", body, {{"Origin", own}});
        QCOMPARE(bought.status, 200);
        QVERIFY(bought.json.value("ok").toBool());
        const QString token = m_server.login("8");
        // Reads the account back through the API, so the purchase must have reached user 8 and not
        // just been answered with ok.
        QCOMPARE(m_server.api("/Pcuser/getUserInfo", {}, token, "8").json.value("user").toObject().value("vip").toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestStandinContent)
#include "tst_standin_content.moc"
