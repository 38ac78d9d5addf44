// Faults switched on per path, and the record of what the client sent.

#include "support/standin_process.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestStandinFaults : public QObject
{
    Q_OBJECT

    StandinProcess m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start({"--fault", "/pcsong/getNewSong:error=12,times=1"})); }
    // Rules without a times limit, such as the 206 rule in audioFaults, would otherwise keep
    // answering in later tests.
    void cleanup() { m_server.control("faults/clear"); }

    void commandLineFault()
    {
        const auto spoiled = m_server.api("/pcsong/getNewSong");
        QCOMPARE(spoiled.json.value("errorCode"), QJsonValue("12"));
        // The code comes alone: an injected error brings no msg unless the rule supplies one, as
        // the "refusal with message" row does.
        QVERIFY(!spoiled.json.contains("msg"));
        // times=1 was used up by the call above, so the same request now gets its normal answer.
        QCOMPARE(m_server.api("/pcsong/getNewSong").json.value("errorCode"), QJsonValue("0"));
    }

    void apiFaults_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error"); // QNetworkReply::NetworkError
        QTest::addColumn<QByteArray>("body"); // exact body, or "*" for "any"
        QTest::newRow("sign-in code without message")
            << QByteArray("{\"errorCode\":\"11\"}") << 200 << int(QNetworkReply::NoError)
            << QByteArray("{\"errorCode\":\"11\"}");
        // The number 0 and the string "0" are different answers to a client. The exact body
        // comparison makes sure the rule's number is not turned into a string.
        QTest::newRow("numeric success code")
            << QByteArray("{\"errorCode\":0}") << 200 << int(QNetworkReply::NoError) << QByteArray("{\"errorCode\":0}");
        QTest::newRow("refusal with message")
            << QByteArray("{\"errorCode\":\"7\",\"msg\":\"no\"}") << 200 << int(QNetworkReply::NoError)
            << QByteArray("{\"errorCode\":\"7\",\"msg\":\"no\"}");
        QTest::newRow("server error") << QByteArray("{\"status\":500}") << 500
                                      << int(QNetworkReply::InternalServerError) << QByteArray("*");
        QTest::newRow("empty body") << QByteArray("{\"body\":\"empty\"}") << 200 << int(QNetworkReply::NoError)
                                    << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"body\":\"not-json\"}") << 200 << int(QNetworkReply::NoError)
                                  << QByteArray("*");
        // The connection closes before any status line arrives, so the expected status is 0.
        QTest::newRow("dropped") << QByteArray("{\"drop\":true}") << 0 << int(QNetworkReply::RemoteHostClosedError)
                                 << QByteArray();
        // Here the headers do arrive, so the status is 200 although the transfer ends in an error.
        QTest::newRow("truncated") << QByteArray("{\"truncateAfter\":5}") << 200
                                   << int(QNetworkReply::RemoteHostClosedError) << QByteArray("*");
    }

    void apiFaults()
    {
        QFETCH(QByteArray, fault);
        QFETCH(int, status);
        QFETCH(int, error);
        QFETCH(QByteArray, body);
        QJsonObject rule = QJsonDocument::fromJson(fault).object();
        // The rows hold only the fault itself; the path is added here so that it always matches
        // the request below.
        rule.insert("path", "/home/homelist");
        QVERIFY(m_server.control("faults", rule).json.value("ok").toBool());
        const auto reply = m_server.api("/home/homelist");
        QCOMPARE(reply.status, status);
        QCOMPARE(int(reply.error), error);
        if (body != "*")
            QCOMPARE(reply.body, body);
        // Only the "not JSON" row gets here: the other rows with "*" expect a network error. Its
        // body is free to be anything that does not parse.
        if (error == QNetworkReply::NoError && body == "*")
            QVERIFY(QJsonDocument::fromJson(reply.body).isNull());
    }

    void delayAndStall()
    {
        m_server.control("faults", {{"path", "/home/getVersion"}, {"delayMs", 800}});
        QElapsedTimer clock;
        clock.start();
        // A delay must hold back the normal answer without changing it.
        QCOMPARE(m_server.api("/home/getVersion").json.value("errorCode"), QJsonValue("0"));
        // The limit lies 50 ms under the requested 800, which leaves room for small timer
        // differences.
        QVERIFY(clock.elapsed() >= 750);

        // A stalled answer never completes: the client's own time-out ends it.
        m_server.control("faults", {{"path", "/content/audio/*"}, {"stallAfter", 1000}});
        const auto stalled = m_server.get("/content/audio/clip_03.mp3", {}, "GET", 1500);
        // This error tells a stall from a drop: the client gave up, whereas a connection closed by
        // the server gives RemoteHostClosedError.
        QCOMPARE(stalled.error, QNetworkReply::OperationCanceledError);
    }

    void audioFaults()
    {
        // One use only, so the second request returns the real file, which serves as the reference
        // below.
        m_server.control("faults", {{"path", "/content/audio/*"}, {"status", 404}, {"times", 1}});
        QCOMPARE(m_server.get("/content/audio/clip_01.mp3").status, 404);
        const auto whole = m_server.get("/content/audio/clip_01.mp3");
        QCOMPARE(whole.status, 200);

        // Part of the file where all of it was asked for.
        m_server.control("faults", {{"path", "/content/audio/clip_01.mp3"}, {"status", 206}});
        // No Range header is sent, so a 206 here is an answer the client did not ask for.
        const auto part = m_server.get("/content/audio/clip_01.mp3");
        QCOMPARE(part.status, 206);
        QVERIFY(part.body.size() < whole.body.size());
        // Compares only as many bytes as arrived. The test requires a true beginning of the file
        // but does not fix its length.
        QCOMPARE(part.body, whole.body.left(part.body.size()));
        QVERIFY(part.header("Content-Range").startsWith("bytes 0-"));

        // The 206 rule for this path has no limit and has not been cleared, so the newer rule must
        // take effect over it.
        m_server.control("faults", {{"path", "/content/audio/clip_01.mp3"}, {"truncateAfter", 1000}});
        const auto cut = m_server.get("/content/audio/clip_01.mp3");
        QCOMPARE(cut.error, QNetworkReply::RemoteHostClosedError);
    }

    void refusedRequestChangesNothing()
    {
        const QString token = m_server.login("601");
        // The fault has to answer before the like is stored; otherwise isLike would already be "1"
        // after the refusal. With times=1 the identical retry goes through.
        m_server.control("faults", {{"path", "/Palbum/addmusic"}, {"errorCode", "11"}, {"times", 1}});
        const QJsonObject like{{"songid", "1003"}, {"albumid", "2"}};
        QCOMPARE(m_server.api("/Palbum/addmusic", like, token, "601").json.value("errorCode"), QJsonValue("11"));
        QCOMPARE(m_server.api("/Palbum/isLikeMusic", {{"songid", "1003"}}, token, "601").json.value("isLike"),
                 QJsonValue("0"));
        QCOMPARE(m_server.api("/Palbum/addmusic", like, token, "601").json.value("errorCode"), QJsonValue("0"));
        QCOMPARE(m_server.api("/Palbum/isLikeMusic", {{"songid", "1003"}}, token, "601").json.value("isLike"),
                 QJsonValue("1"));
    }

    void badFaultIsRefused()
    {
        QCOMPARE(m_server.control("faults", {{"path", "home"}}).status, 400);
        QCOMPARE(m_server.control("faults", {{"path", "/a"}, {"body", "wrong"}}).status, 400);
        // A refused rule must leave no trace. The list can be expected empty because cleanup() ran
        // after the previous test.
        QVERIFY(m_server.controlGet("faults").value("faults").toArray().isEmpty());
    }

    void requestRecordKeepsExactBytes()
    {
        // Earlier tests left entries of their own, so the queries below ask only for what follows
        // this sequence number.
        const qint64 last = m_server.controlGet("requests").value("last").toInteger();
        // Key order and spacing as a client might write them: the record must not re-encode.
        const QByteArray body = "{\"songid\": \"1004\",\"albumid\":\"2\", "
                                "\"deviceid\":\"d\",\"platform\":\"linux\",\"appversion\":\"1.0.0\"}";
        // Uses post() because the test must choose the bytes itself; api() takes an object and
        // leaves the encoding to the helper.
        m_server.post("/Palbum/addmusic", body);
        m_server.api("/home/homelist");
        const QJsonArray record = m_server
                                      .controlGet(QStringLiteral("requests?after=%1&path=/Palbum/addmusic").arg(last))
                                      .value("requests")
                                      .toArray();
        // Two requests were made after last, but the path filter leaves out the one to
        // /home/homelist.
        QCOMPARE(record.size(), 1);
        const QJsonObject entry = record.first().toObject();
        QCOMPARE(entry.value("method").toString(), QStringLiteral("POST"));
        // Base64 preserves the body byte for byte, so the space after the first colon and the
        // missing one after the comma must both survive.
        QCOMPARE(QByteArray::fromBase64(entry.value("bodyBase64").toString().toLatin1()), body);
        QCOMPARE(entry.value("bodyText").toString().toUtf8(), body);
        // Header names are looked up in lower case, and their values are strings, hence the
        // toInt() for the length below.
        QCOMPARE(entry.value("headers").toObject().value("content-type").toString(),
                 QStringLiteral("application/json; charset=utf-8"));
        QCOMPARE(entry.value("headers").toObject().value("content-length").toString().toInt(), body.size());

        const QJsonArray
            everything = m_server.controlGet(QStringLiteral("requests?after=%1").arg(last)).value("requests").toArray();
        // The two client requests and nothing else: the record query made in between would be a
        // third entry if controls were recorded.
        QCOMPARE(everything.size(), 2);
        QVERIFY(everything.at(0).toObject().value("seq").toInteger()
                < everything.at(1).toObject().value("seq").toInteger());
        // Controls themselves are not recorded.
        for (const QJsonValue &item : everything)
            QVERIFY(!item.toObject().value("path").toString().startsWith("/_control/"));

        m_server.control("requests/clear");
        QVERIFY(m_server.controlGet("requests").value("requests").toArray().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStandinFaults)
#include "tst_standin_faults.moc"
