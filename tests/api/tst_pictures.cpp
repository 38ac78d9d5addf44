#include "util/image_cache.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A picture server that misbehaves on purpose; the path names how.
class HostileServer : public QObject
{
public:
    HostileServer()
    {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer png(&m_png);
        png.open(QIODevice::WriteOnly);
        picture.save(&png, "PNG");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket *socket)
    {
        m_requests[socket] += socket->readAll();
        const QByteArray &request = m_requests[socket];
        if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QByteArray path = request.split(' ').value(1);
        // Keeps sending until the client gives up (or the test ends).
        const auto stream = [socket](int chunk, int everyMs) {
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, chunk] {
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk)
                    socket->write(QByteArray(chunk, 'x'));
            });
            timer->start(everyMs);
        };
        if (path.startsWith("/healthy")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\n"
                          "Content-Length: "
                          + QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
        } else if (path.startsWith("/endless")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
            stream(64 * 1024, 1);
        } else if (path.startsWith("/huge")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4000000000\r\n\r\n");
            stream(64 * 1024, 1);
        } else if (path.startsWith("/trickle")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n");
            stream(1, 300);
        }
    }

    QTcpServer m_server;
    QByteArray m_png;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

// Small limits so each fault shows within seconds.
PictureNetwork::Limits testLimits()
{
    PictureNetwork::Limits limits;
    limits.maxBytes = 1024 * 1024;
    limits.totalMs = 8000;
    limits.graceMs = 1500;
    limits.minBytesPerSecond = 1024;
    return limits;
}

}

class TestPictures : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    HostileServer m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkDiskCache *m_cache = nullptr;

    QNetworkReply *get(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
        return m_network->get(request);
    }

private Q_SLOTS:
    void init()
    {
        ImageCacheFactory factory(testLimits());
        m_network.reset(factory.create(nullptr));
        m_cache = qobject_cast<QNetworkDiskCache *>(m_network->cache());
        QVERIFY(m_cache);
        m_cache->setCacheDirectory(m_dir.filePath(QStringLiteral("cache-%1").arg(QTest::currentDataTag())));
    }
    void cleanup() { m_network.reset(); }

    // Each misbehaving answer is given up with its memory bounded and nothing cached; a
    // healthy one beside it loads and is cached. Local and odd addresses are never read.
    void everyAnswerIsBounded_data()
    {
        QTest::addColumn<QString>("address"); // a path on the hostile server, or a whole address
        QTest::addColumn<bool>("loads");
        QTest::newRow("healthy") << "healthy.png" << true;
        QTest::newRow("endless") << "endless.png" << false;
        QTest::newRow("huge, announced") << "huge.png" << false;
        QTest::newRow("trickling") << "trickle.png" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/x.png" << false;
    }
    void everyAnswerIsBounded()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        const QUrl url = address.contains(u':') ? QUrl(address) : m_server.url(address);
        QNetworkReply *reply = get(url);
        qint64 received = 0;
        QByteArray body;
        connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 r, qint64) { received = r; });
        // The answer is read as it comes, as the picture loader does.
        connect(reply, &QNetworkReply::readyRead, this, [&] {
            if (reply->isOpen())
                body += reply->readAll();
        });
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        if (reply->isOpen())
            body += reply->readAll();
        QCOMPARE(reply->error() == QNetworkReply::NoError, loads);
        QVERIFY2(received <= testLimits().maxBytes + 1024 * 1024, qPrintable(QString::number(received)));
        if (loads) {
            QVERIFY(!QImage::fromData(body).isNull());
            QVERIFY(m_cache->metaData(url).isValid());
        } else {
            QVERIFY(!m_cache->metaData(url).isValid());
            QCOMPARE(m_cache->cacheSize(), 0);
        }
        reply->deleteLater();
    }

    // Slow answers take the connections one after another; a healthy picture behind many of
    // them still loads once they are given up.
    void tricklingAnswersDoNotStarveTheRest()
    {
        QList<QNetworkReply *> slow;
        for (int i = 0; i < 12; ++i)
            slow << get(m_server.url(QStringLiteral("trickle-%1.png").arg(i)));
        QNetworkReply *healthy = get(m_server.url(QStringLiteral("healthy-behind.png")));
        QTRY_VERIFY_WITH_TIMEOUT(healthy->isFinished(), 60000);
        QCOMPARE(healthy->error(), QNetworkReply::NoError);
        // The slow ones were given up, not left to hold their connections.
        for (QNetworkReply *r : std::as_const(slow))
            QTRY_VERIFY_WITH_TIMEOUT(r->isFinished(), 30000);
        for (QNetworkReply *r : slow)
            r->abort();
        qDeleteAll(slow);
        delete healthy;
    }

    // The picture item loads web addresses only: a local file, even a FIFO that would block
    // the loader for ever, is not opened.
    void thePictureItemLoadsOnlyWebAddresses()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const struct
        {
            QString address;
            bool loaded;
        } rows[] = {
            {m_server.url(QStringLiteral("healthy-item.png")).toString(), true},
            {QUrl::fromLocalFile(fifo).toString(), false},
            {QStringLiteral("file:///etc/passwd"), false},
            {QStringLiteral("/etc/passwd"), false},
            {QStringLiteral("qrc:/images/empty.png"), false},
        };
        for (const auto &row : rows) {
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport Varuno\nTesmarImage { width: 50; height: 50 }", QUrl());
            std::unique_ptr<QObject> item(component.create());
            QVERIFY2(item, qPrintable(component.errorString()));
            item->setProperty("source", row.address);
            auto *picture = item->findChild<QObject *>(QStringLiteral("tesmarPicture"));
            QVERIFY(picture);
            QCOMPARE(!picture->property("source").toUrl().isEmpty(), row.loaded);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
