// The sign-in socket from the desktop's side, with the phone played by the controls and
// by the command line.

#include "support/standin_process.h"

#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

namespace {

// Messages of one sign-in connection, in order.
class Desk
{
public:
    // The spy is connected before open() is called, so the message that the service sends on
    // connecting cannot be missed.
    explicit Desk(const QString &url) : m_spy(&m_socket, &QWebSocket::textMessageReceived) { m_socket.open(QUrl(url)); }

    // The next message; an empty object when none came in time.
    QJsonObject next(int timeoutMs = 20000)
    {
        // Waits only when everything received has been read. Two messages may arrive during one
        // wait; waiting again for the second would run into the time-out although it is already in
        // the spy.
        if (m_read >= m_spy.size() && !m_spy.wait(timeoutMs))
            return {};
        const QString text = m_spy.at(m_read++).at(0).toString();
        // The answer to a ping is bare text, not JSON. Parsed as JSON it would give an empty
        // object, the same as a time-out, so it gets an object of its own.
        if (text == u"pong")
            return {{"pong", true}};
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }

    QWebSocket &socket() { return m_socket; }

private:
    // Has to stay above m_spy: members are built in declaration order, and the spy connects to
    // this socket in the constructor.
    QWebSocket m_socket;
    QSignalSpy m_spy;
    // Index of the next unread message; the spy keeps those already read.
    qsizetype m_read = 0;
};

} // namespace

// Plays both sides of a sign-in. A Desk connects and receives type 0 with a code; the phone side
// then scans and confirms that code through the controls or a second run of the program. The desk
// must see type 1 with the user after the scan and type 2 with the token after the confirmation,
// in that order.
class TestStandinSignIn : public QObject
{
    Q_OBJECT

    StandinProcess m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void scanThenConfirm()
    {
        Desk desk(m_server.wsUrl());
        const QJsonObject first = desk.next();
        QCOMPARE(first.value("type"), QJsonValue(0));
        const QString code = first.value("content").toString();
        QVERIFY(code.size() >= 16);

        // A ping between the code and the scan must be answered without disturbing the sign-in
        // under way.
        desk.socket().sendTextMessage("ping");
        QCOMPARE(desk.next(), QJsonObject({{"pong", true}}));

        QVERIFY(m_server.control("sign-in/scan", {{"code", code}, {"userid", "9"}}).json.value("ok").toBool());
        const QJsonObject scanned = desk.next();
        QCOMPARE(scanned.value("type"), QJsonValue(1));
        const QJsonObject user = scanned.value("content").toObject();
        QCOMPARE(user.value("id").toString(), QStringLiteral("9"));
        QVERIFY(user.value("name").isString() && user.value("photos").toString().startsWith("http"));

        QVERIFY(m_server.control("sign-in/confirm", {{"code", code}}).json.value("ok").toBool());
        const QJsonObject confirmed = desk.next();
        QCOMPARE(confirmed.value("type"), QJsonValue(2));
        const QString token = confirmed.value("content").toString();
        QVERIFY(token.size() >= 32);
        // Uses the token on the API, which shows that it belongs to user 9, named in the scan, and
        // not just that it is long enough.
        const auto info = m_server.api("/Pcuser/getUserInfo", {}, token, "9");
        QCOMPARE(info.json.value("user").toObject().value("id").toString(), QStringLiteral("9"));

        // A spent code signs in nobody else.
        QCOMPARE(m_server.control("sign-in/confirm", {{"code", code}}).status, 409);
    }

    void eachConnectionHasItsOwnCode()
    {
        Desk one(m_server.wsUrl());
        Desk two(m_server.wsUrl());
        const QString first = one.next().value("content").toString();
        const QString second = two.next().value("content").toString();
        QVERIFY(!first.isEmpty() && first != second);
        QVERIFY(m_server.control("sign-in/scan", {{"code", second}}).json.value("ok").toBool());
        QCOMPARE(two.next().value("type"), QJsonValue(1));
        // Silence is the expected result, so the full time always passes; hence 500 ms and not the
        // default 20 seconds.
        QVERIFY(one.next(500).isEmpty());
    }

    void confirmWithoutScan()
    {
        Desk desk(m_server.wsUrl());
        const QString code = desk.next().value("content").toString();
        QCOMPARE(m_server.control("sign-in/confirm", {{"code", code}}).status, 409);
        // A code that was not issued gets the same 409 as a confirmation without a scan.
        QCOMPARE(m_server.control("sign-in/scan", {{"code", "VRN-0000"}}).status, 409);
        QVERIFY(m_server.control("sign-in/confirm", {{"code", code}, {"skipScan", true}}).json.value("ok").toBool());
        // Type 2 comes directly after the code, so neither refused attempt may have sent this desk
        // a message.
        QCOMPARE(desk.next().value("type"), QJsonValue(2));
    }

    void commandLinePhone()
    {
        Desk desk(m_server.wsUrl());
        const QString code = desk.next().value("content").toString();
        const QString port = QString::number(m_server.httpPort());
        // Each step is a separate run of the program, so the state between scan and confirm has to
        // live in the service.
        for (const char *step : {"scan", "confirm"}) {
            QProcess phone;
            phone.start(StandinProcess::program(), {QString::fromLatin1(step), code, "--port", port});
            QVERIFY(phone.waitForFinished(30000));
            QCOMPARE(phone.exitCode(), 0);
        }
        // waitForFinished() does not run the event loop, so both messages are read only now, still
        // in the order sent.
        QCOMPARE(desk.next().value("type"), QJsonValue(1));
        QCOMPARE(desk.next().value("type"), QJsonValue(2));

        // Without a port it finds the service through the data folder it was started with.
        Desk again(m_server.wsUrl());
        // The scan below names no code, so this connection must be known to the service first.
        // Reading the first message ensures that and leaves type 1 as the next one.
        again.next();
        QProcess phone;
        phone.start(StandinProcess::program(), {"scan", "--data", m_server.dataDir()});
        QVERIFY(phone.waitForFinished(30000));
        QCOMPARE(phone.exitCode(), 0);
        QCOMPARE(again.next().value("type"), QJsonValue(1));
    }

    void automaticSignIn()
    {
        // Automatic sign-in is chosen at start, so it needs a process of its own; on m_server it
        // would interfere with the other tests.
        StandinProcess demo;
        QVERIFY(demo.start({"--auto-sign-in", "--sign-in-user", "8"}));
        Desk desk(demo.wsUrl());
        QCOMPARE(desk.next().value("type"), QJsonValue(0));
        // No control is called here: the scan and the confirmation must both come unprompted, for
        // the user given at start.
        const QJsonObject scanned = desk.next(20000);
        QCOMPARE(scanned.value("type"), QJsonValue(1));
        QCOMPARE(scanned.value("content").toObject().value("id").toString(), QStringLiteral("8"));
        QCOMPARE(desk.next(20000).value("type"), QJsonValue(2));
    }
};

QTEST_GUILESS_MAIN(TestStandinSignIn)
#include "tst_standin_sign_in.moc"
