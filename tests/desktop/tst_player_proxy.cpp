#include "platform/mpv_audio_player.h"
#include "support/standin_process.h"

#include <QFile>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Proxy settings that come from the desktop rather than the environment, which the player's
// own network code would read by itself.
class DesktopProxy : public QNetworkProxyFactory
{
public:
    explicit DesktopProxy(int port) : m_port(port) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &) override
    {
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(m_port))};
    }

private:
    int m_port;
};
}

// The audio player goes through the desktop's proxy like the rest of the program: its own
// network code is told the proxy for each source.
class TestPlayerProxy : public QObject
{
    Q_OBJECT
    StandinProcess m_standin;
    QProcess m_proxy;
    QTemporaryDir m_dir;
    QString m_proxyAddress;
    int m_port = 0;

    // Reads the log afresh on each call. A file that cannot be opened gives an empty array, so a
    // proxy that was never used fails the caller's search.
    QByteArray proxyLog() const
    {
        QFile file(m_dir.filePath(QStringLiteral("requests.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_standin.start());
        m_proxy.start(QStringLiteral("python3"),
                      {QStringLiteral(PROXY_SCRIPT), m_dir.filePath(QStringLiteral("requests.txt"))});
        // The script prints its port as its first line, so nothing can go on before that output
        // arrives. Text that is no number becomes 0 and is refused below.
        QVERIFY(m_proxy.waitForReadyRead(30000));
        const int port = m_proxy.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        m_port = port;
        m_proxyAddress = QStringLiteral("http://127.0.0.1:%1").arg(port);
        qputenv("http_proxy", m_proxyAddress.toUtf8());
        qputenv("https_proxy", m_proxyAddress.toUtf8());
        // An exception list inherited from the caller's shell could exempt hosts and change the
        // expected answers.
        qunsetenv("no_proxy");
        qunsetenv("NO_PROXY");
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }

    void cleanupTestCase()
    {
        m_proxy.kill();
        m_proxy.waitForFinished();
    }

    void proxyForEachSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("proxied");
        QTest::newRow("http") << "http://songs.example.test/a.mp3" << true;
        QTest::newRow("https") << "https://songs.example.test/a.mp3" << true;
        QTest::newRow("downloaded file") << "file:///home/u/Music/a.mp3" << false;
        QTest::newRow("plain path") << "/home/u/Music/a.mp3" << false;
        QTest::newRow("loopback is never proxied") << "http://127.0.0.1:8765/a.mp3" << false;
    }
    void proxyForEachSource()
    {
        QFETCH(QString, source);
        QFETCH(bool, proxied);
        // An empty string means that the source is reached directly.
        QCOMPARE(MpvAudioPlayer::proxyFor(QUrl(source)), proxied ? m_proxyAddress : QString());
    }

    void songPlaysThroughTheProxy()
    {
        // A name only the proxy resolves: the song cannot be reached without it.
        QString song = m_standin.baseUrl() + QStringLiteral("/content/audio/clip_01.mp3");
        song.replace(QStringLiteral("127.0.0.1"), QStringLiteral("varuno-standin.test"));
        // With these still set, the player's network code could find the proxy by itself and the
        // test would prove nothing.
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        // Qt takes ownership of the factory and asks it from here on in place of the system
        // configuration.
        QNetworkProxyFactory::setApplicationProxyFactory(new DesktopProxy(m_port));
        MpvAudioPlayer player(QStringLiteral("null"));
        QSignalSpy positions(&player, &AudioPlayer::positionChanged);
        QSignalSpy failures(&player, &AudioPlayer::failed);
        player.play(song);
        // Ends on the first position above 0 or on a failure, so a broken player is reported
        // without waiting the full 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(positions.cbegin(), positions.cend(),
                                             [](const QList<QVariant> &a) { return a.at(0).toLongLong() > 0; })
                                     || !failures.isEmpty(),
                                 20000);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0).value(0).toString()));
        // A plain HTTP request to a proxy carries the whole address, host included, which is why
        // the full song URL is searched for.
        QVERIFY2(proxyLog().contains("GET " + song.toUtf8()), proxyLog().constData());
        player.release();
    }
};

QTEST_GUILESS_MAIN(TestPlayerProxy)
#include "tst_player_proxy.moc"
