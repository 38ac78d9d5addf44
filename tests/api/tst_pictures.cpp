#include "util/image_cache.h"
#include "util/picture_provider.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGTexture>
#include <QSignalSpy>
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
    // Encodes one 64 by 64 dark cyan PNG up front, which every healthy answer sends; tests rely on
    // that size and colour.
    HostileServer()
    {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer png(&m_png);
        png.open(QIODevice::WriteOnly);
        picture.save(&png, "PNG");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Takes sockets until none is pending, so no connection is left waiting for a later
            // signal.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        // No port is given, so the system picks a free one and url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path));
    }
    // The path is the one in the request line, leading slash included, such as
    // "/healthy-once.png"; one never asked for gives 0.
    int hits(const QByteArray &path) const { return m_hits.value(path); }

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so they are gathered per socket until the blank line
        // that ends the headers.
        m_requests[socket] += socket->readAll();
        const QByteArray &request = m_requests[socket];
        if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        // "GET /text.png HTTP/1.1" split at the spaces gives "/text.png" as its second part.
        const QByteArray path = request.split(' ').value(1);
        ++m_hits[path];
        // Keeps sending until the client gives up (or the test ends).
        const auto stream = [socket](int chunk, int everyMs) {
            // The timer is a child of the socket and cannot outlive it.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, chunk] {
                // Holds back while the client reads slowly: with 64 KiB chunks nothing is added
                // once 256 KiB wait, so the test's own memory stays bounded too.
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk)
                    socket->write(QByteArray(chunk, 'x'));
            });
            timer->start(everyMs);
        };
        // Only the start of the path counts, so tests can add endings, as in healthy-once.png or
        // trickle-3.png, to get separate addresses with the same behaviour.
        if (path.startsWith("/healthy")) {
            // The max-age header makes the answer fit to be stored; everyAnswerIsBounded() expects
            // to find it in the disk cache.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\n"
                          "Content-Length: "
                          + QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
        } else if (path.startsWith("/text")) {
            // The headers are those of a good PNG, so the fault can show only when the five bytes
            // are decoded.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 5\r\n\r\nhello");
        } else if (path.startsWith("/missing")) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        } else if (path.startsWith("/endless")) {
            // With no Content-Length the size cannot be known beforehand; a client has to count
            // the bytes as they come.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
            stream(64 * 1024, 1);
        } else if (path.startsWith("/huge")) {
            // Announces 4,000,000,000 bytes against a limit of 1,048,576 in testLimits(), so the
            // headers alone already tell that it is too large.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4000000000\r\n\r\n");
            stream(64 * 1024, 1);
        } else if (path.startsWith("/trickle")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n");
            // One byte every 300 ms is about 3 bytes a second, far below the 1024 of testLimits();
            // the announced 100000 bytes would take more than eight hours.
            stream(1, 300);
        }
    }

    QTcpServer m_server;
    QByteArray m_png;
    QHash<QTcpSocket *, QByteArray> m_requests;
    QHash<QByteArray, int> m_hits;
};

// A picture in three bands, red, green and blue from left to right.
QByteArray bands(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x) {
        // At a width of 300, columns 0 to 99 are red, 100 to 199 green and 200 to 299 blue, so a
        // cut around the centre keeps green in the middle and a cut from one side would not.
        const QColor c = x < size.width() / 3 ? Qt::red : x < 2 * size.width() / 3 ? Qt::green : Qt::blue;
        for (int y = 0; y < size.height(); ++y)
            picture.setPixelColor(x, y, c);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Small limits so each fault shows within seconds.
PictureNetwork::Limits testLimits()
{
    // everyAnswerIsBounded() also measures what it received against maxBytes, so a change here
    // moves that check as well.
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
    // Belongs to m_network, so it is valid only from init() until cleanup().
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
        // The manager comes from the same factory the program's code offers, so its limits and its
        // cache are what the tests exercise, not those of a plain manager.
        ImageCacheFactory factory(testLimits());
        m_network.reset(factory.create(nullptr));
        m_cache = qobject_cast<QNetworkDiskCache *>(m_network->cache());
        QVERIFY(m_cache);
        // Named after the data row, so a picture cached in one row cannot answer another, and the
        // check for an empty cache starts from an empty directory.
        m_cache->setCacheDirectory(m_dir.filePath(QStringLiteral("cache-%1").arg(QTest::currentDataTag())));
    }
    // Runs after a failed check too: replies a test left behind are children of the manager and go
    // with it.
    void cleanup() { m_network.reset(); }
    void initTestCase()
    {
        // Runs once, before the first init(), so anything that looks up the standard cache
        // location ends in the temporary directory and not in the user's own cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("xdg-cache"))));
        // Textures are made on this thread.
        qputenv("QSG_RENDER_LOOP", "basic");
    }

    // A picture is scaled to cover its box, cut to it at the centre and its corners made
    // transparent; with one side given it keeps its own shape. Bytes that are no picture fail.
    void shapeCutsAndRounds_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("centre");
        QTest::addColumn<bool>("cornerClear");
        // Scaled to cover, 300x100 becomes 150x50; the middle 50 columns, 50 to 99, are exactly
        // the green band.
        QTest::newRow("wide into a square")
            << QSize(300, 100) << QSize(50, 50) << 10 << QSize(50, 50) << QColor(Qt::green) << true;
        // Box and picture have the same shape, so nothing is cut, and radius 0 must leave the
        // corners opaque.
        QTest::newRow("square corners") << QSize(300, 100) << QSize(90, 30) << 0 << QSize(90, 30) << QColor(Qt::green)
                                        << false;
        // Scaled by 4 to 120x120, then 30 rows are cut from the top and 30 from the bottom.
        QTest::newRow("small, scaled up")
            << QSize(30, 30) << QSize(120, 60) << 8 << QSize(120, 60) << QColor(Qt::green) << true;
        // A 40 pixel box has room for a radius of 20 at most; the much larger value must still
        // give a whole picture with opaque edge middles.
        QTest::newRow("radius over half: a circle")
            << QSize(90, 90) << QSize(40, 40) << 500 << QSize(40, 40) << QColor(Qt::green) << true;
        // A height of 0 means it is not given: 300 to 100 is a third, so 150 becomes 50.
        QTest::newRow("width only keeps the shape")
            << QSize(300, 150) << QSize(100, 0) << 8 << QSize(100, 50) << QColor(Qt::green) << true;
        QTest::newRow("no box: its own size")
            << QSize(60, 30) << QSize() << 0 << QSize(60, 30) << QColor(Qt::green) << false;
        // Each side is held to 4096, so a caller's size cannot ask for an image of 20000 by 20000
        // pixels.
        QTest::newRow("huge box is bounded")
            << QSize(30, 30) << QSize(20000, 20000) << 0 << QSize(4096, 4096) << QColor(Qt::green) << false;
    }
    void shapeCutsAndRounds()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(int, radius);
        QFETCH(QSize, size);
        QFETCH(QColor, centre);
        QFETCH(bool, cornerClear);
        QString error;
        const QImage shaped = PictureProvider::shape(bands(picture), box, radius, &error);
        QVERIFY2(!shaped.isNull(), qPrintable(error));
        QCOMPARE(shaped.size(), size);
        const QColor mid = shaped.pixelColor(size.width() / 2, size.height() / 2);
        QCOMPARE(mid.alpha(), 255);
        // Scaling may blend neighbouring colours, hence the margin of 40. Red and blue must be low
        // whatever the row says, so a row has to expect a green centre.
        QVERIFY2(qAbs(mid.green() - centre.green()) < 40 && mid.red() < 40 && mid.blue() < 40, qPrintable(mid.name()));
        // Two opposite corners are looked at, so rounding that reaches only the first one, or is
        // placed for a wrong size, fails.
        QCOMPARE(shaped.pixelColor(0, 0).alpha() == 0, cornerClear);
        QCOMPARE(shaped.pixelColor(size.width() - 1, size.height() - 1).alpha() == 0, cornerClear);
        // The middle of an edge is never cut (a circle's is only softened).
        QVERIFY(shaped.pixelColor(size.width() / 2, 0).alpha() > 200);

        // Repeated for each row, so bytes that are no picture are refused with a box, with one
        // side only and with none.
        QVERIFY(PictureProvider::shape("not a picture", box, radius, &error).isNull());
        QVERIFY(!error.isEmpty());
    }

    // However many boxes show an address, at whatever sizes, and however often they are made
    // again, the server is asked once; failures reach the item as errors.
    void eachAddressIsFetchedOnce()
    {
        QQmlEngine engine;
        // The engine takes ownership of the provider.
        engine.addImageProvider(QStringLiteral("picture"), new PictureProvider(testLimits()));
        const auto load = [&](const QString &address, QSize size) {
            QQmlComponent component(&engine);
            // cache: false keeps QML's own picture cache out of it: otherwise a repeated address
            // and size could be answered there, and the request count would say nothing about the
            // provider.
            component.setData(
                QStringLiteral("import QtQuick\nImage { asynchronous: true; cache: false; "
                               "sourceSize.width: %1; sourceSize.height: %2; source: \"image://picture/8/%3\" }")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(address)
                    .toUtf8(),
                QUrl());
            auto *item = qobject_cast<QQuickItem *>(component.create());
            if (!item)
                qWarning() << component.errorString();
            return std::unique_ptr<QQuickItem>(item);
        };
        const QString address = m_server.url(QStringLiteral("healthy-once.png")).toString();
        std::vector<std::unique_ptr<QQuickItem>> items;
        // All four loads begin before the event loop runs again, so the server has answered none
        // of them yet: this covers requests that overlap, two of them for the same size. The last
        // gives only a width.
        for (const QSize size : {QSize(40, 40), QSize(80, 40), QSize(40, 40), QSize(64, 0)})
            items.push_back(load(address, size));
        for (const auto &item : items) {
            QVERIFY(item);
            QTRY_COMPARE_WITH_TIMEOUT(item->property("status").toInt(), 1 /* Ready */, 20000);
        }
        // The item takes its size from the finished picture: 80 from the 80x40 box, and 64 for the
        // missing height because the source is square.
        QCOMPARE(items[1]->property("implicitWidth").toInt(), 80);
        QCOMPARE(items[3]->property("implicitHeight").toInt(), 64);
        // With the items gone, the next loads show that the fetched picture outlives them, for a
        // size seen before and for a new one.
        items.clear();
        for (const QSize size : {QSize(40, 40), QSize(100, 50)}) {
            auto again = load(address, size);
            QTRY_COMPARE_WITH_TIMEOUT(again->property("status").toInt(), 1, 20000);
        }
        // Six loads in four different sizes, one request.
        QCOMPARE(m_server.hits("/healthy-once.png"), 1);

        // Not a picture, not found, over the size limit, not a web address.
        const QString failing[] = {
            m_server.url(QStringLiteral("text.png")).toString(), m_server.url(QStringLiteral("missing.png")).toString(),
            m_server.url(QStringLiteral("huge.png")).toString(), QStringLiteral("file:///etc/passwd")};
        for (const QString &address : failing) {
            auto item = load(address, QSize(40, 40));
            QVERIFY(item);
            // Waits for the error status itself: an item that stays loading for ever would fail
            // here, not pass as merely not ready.
            QTRY_COMPARE_WITH_TIMEOUT(item->property("status").toInt(), 3 /* Error */, 30000);
        }
    }

    // The decoded picture is let go once its texture is made; asked for again (another
    // window, a scene made anew) it is the same picture, decoded once more.
    void aPictureAskedForAfterItsTextureIsTheSame()
    {
        PictureProvider provider(testLimits());
        const QString id = QStringLiteral("8/") + m_server.url(QStringLiteral("healthy-texture.png")).toString();
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize(40, 40)));
        // The server answers on this thread: the answer cannot come before the spy listens.
        QSignalSpy done(response.get(), &QQuickImageResponse::finished);
        QVERIFY(done.wait(20000));
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        QVERIFY2(factory, qPrintable(response->errorString()));
        QCOMPARE(factory->textureSize(), QSize(40, 40));

        QQuickWindow window;
        window.resize(60, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.isSceneGraphInitialized());
        for (int made = 0; made < 2; ++made) {
            std::unique_ptr<QSGTexture> texture(factory->createTexture(&window));
            QVERIFY(texture);
            QCOMPARE(texture->textureSize(), QSize(40, 40));
            const QImage again = factory->image();
            QCOMPARE(again.size(), QSize(40, 40));
            QCOMPARE(again.pixelColor(20, 20), QColor(Qt::darkCyan));
            QCOMPARE(again.pixelColor(0, 0).alpha(), 0);
        }

        // Asked again, the kept picture is ready at once, maybe before the asker listens (the
        // engine connects only after the request returns): its end still reaches the asker.
        std::unique_ptr<QQuickImageResponse> kept(provider.requestImageResponse(id, QSize(30, 30)));
        QSignalSpy keptDone(kept.get(), &QQuickImageResponse::finished);
        QVERIFY(keptDone.wait(20000));
        std::unique_ptr<QQuickTextureFactory> keptFactory(kept->textureFactory());
        QVERIFY2(keptFactory, qPrintable(kept->errorString()));
        QCOMPARE(keptFactory->textureSize(), QSize(30, 30));

        // A response ended before the request has returned (an address refused on the spot) is
        // the sure case of that race: its end comes only once the asker has listened.
        std::unique_ptr<QQuickImageResponse> refused(
            provider.requestImageResponse(QStringLiteral("8/file:///etc/passwd"), QSize(30, 30)));
        QSignalSpy refusedDone(refused.get(), &QQuickImageResponse::finished);
        QVERIFY(refusedDone.wait(20000));
        QVERIFY(!refused->errorString().isEmpty());
    }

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
        // A colon marks a whole address; the server's own paths have none.
        const QUrl url = address.contains(u':') ? QUrl(address) : m_server.url(address);
        QNetworkReply *reply = get(url);
        qint64 received = 0;
        QByteArray body;
        connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 r, qint64) { received = r; });
        // The answer is read as it comes, as the picture loader does.
        connect(reply, &QNetworkReply::readyRead, this, [&] {
            // A reply that was refused or given up may already be closed, and reading from a
            // closed device only gives a warning.
            if (reply->isOpen())
                body += reply->readAll();
        });
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        // Picks up what arrived after the last readyRead.
        if (reply->isOpen())
            body += reply->readAll();
        QCOMPARE(reply->error() == QNetworkReply::NoError, loads);
        // Allows 1 MiB beyond the limit, 2 MiB in all, for data already under way when the
        // transfer is stopped.
        QVERIFY2(received <= testLimits().maxBytes + 1024 * 1024, qPrintable(QString::number(received)));
        if (loads) {
            QVERIFY(!QImage::fromData(body).isNull());
            QVERIFY(m_cache->metaData(url).isValid());
        } else {
            QVERIFY(!m_cache->metaData(url).isValid());
            // Nothing may stay on disk for a failed answer, under this address or any other.
            QCOMPARE(m_cache->cacheSize(), 0);
        }
        reply->deleteLater();
    }

    // Slow answers take the connections one after another; a healthy picture behind many of
    // them still loads once they are given up.
    void tricklingAnswersDoNotStarveTheRest()
    {
        QList<QNetworkReply *> slow;
        // Qt opens six connections to one host, so twelve slow requests fill them twice over
        // before the healthy one gets its turn. Each has its own path, so none can share another's
        // answer.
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
        // The replies are deleted here, before cleanup() deletes the manager.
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
        // Each row gets a new item, so a source accepted in one row cannot linger into the next.
        for (const auto &row : rows) {
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport Varuno\nTesmarImage { width: 50; height: 50 }", QUrl());
            std::unique_ptr<QObject> item(component.create());
            QVERIFY2(item, qPrintable(component.errorString()));
            item->setProperty("source", row.address);
            auto *picture = item->findChild<QObject *>(QStringLiteral("tesmarPicture"));
            QVERIFY(picture);
            // Looks at the address handed to the inner picture right after it is set, without
            // waiting for a load: a refused address leaves it empty. Even a resource built into
            // the program is refused.
            QCOMPARE(!picture->property("source").toUrl().isEmpty(), row.loaded);
        }
    }
};

// Windows and QML items need a QGuiApplication, which this form of main creates.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
