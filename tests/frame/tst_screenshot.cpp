/*
 * Starts a service process, points the program's settings at it, and builds the real window and
 * App once for the class. The test slot then plays a song, opens the queue panel, saves a picture,
 * and walks the visible item tree to check glyphs and rectangles. QTest calls initTestCase first
 * and cleanupTestCase last, and the slot between them relies on m_window and m_app having been
 * filled. Environment variables carry the service's addresses, so they are written before the App
 * is built.
 */
#include "main/app.h"
#include "session/app_config.h"
#include "frame_test_util.h"
#include "component/mongol_text.h"
#include "service/play_service.h"
#include "api/providers.h"
#include "runner/runner_setup.h"
#include "api/song_provider.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRawFont>

using namespace frametest;

// The running program against the stand-in service, in the test desktop's real window: a
// song playing and the queue panel open. The picture is kept for people to look at; the
// checks are what a look would find wrong.
class TestScreenshot : public QObject
{
    Q_OBJECT
    QTemporaryDir m_data;
    // Declared after m_data, so it is destroyed first: the process is ended before the directory
    // it got as --data is removed.
    QProcess m_standin;
    QQuickView *m_window = nullptr;
    PluginRegistry m_plugins;
    // Destroyed before m_plugins, whose address goes into the config the App is built from.
    std::unique_ptr<App> m_app;

    QQuickItem *item(const QString &name) { return findVisible(m_window->contentItem(), name); }

    // Lists parents before children and stops at a hidden or fully transparent item, so a child
    // that is opaque itself but sits under a transparent parent is left out.
    static void visibleItems(QQuickItem *item, QList<QQuickItem *> &out)
    {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        out << item;
        for (QQuickItem *child : item->childItems())
            visibleItems(child, out);
    }
    QRectF sceneRect(QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs the test desktop: run the tests with make test");
        QVERIFY(QFileInfo::exists(StandinProcess::program()));
        m_standin.start(StandinProcess::program(),
                        {"--port", "0", "--ws-port", "0", "--data", m_data.path(), "--media", StandinProcess::media()});
        QDeadlineTimer deadline(120000);
        // Ends on a full line, after 120 s, or when the process dies; the 500 ms slices let the
        // last two be noticed. Without a line the JSON is empty and so is base, which the check
        // below reports.
        while (!m_standin.canReadLine() && !deadline.hasExpired() && m_standin.state() != QProcess::NotRunning)
            m_standin.waitForReadyRead(500);
        const QJsonObject ready = QJsonDocument::fromJson(m_standin.readLine()).object();
        const QString base = ready.value(QStringLiteral("baseUrl")).toString();
        QVERIFY2(!base.isEmpty(), "the stand-in service did not start");
        // Every built-in address points at the default port; move them to this service.
        for (const auto &s : AppConfig::settings()) {
            QString value = QString::fromLatin1(s.fallback);
            value.replace(QStringLiteral("http://127.0.0.1:8765"), base);
            value.replace(QStringLiteral("ws://127.0.0.1:2345"), ready.value(QStringLiteral("wsUrl")).toString());
            // Written even when no address was replaced, so a value inherited from the caller's
            // environment gives way to the built-in one.
            qputenv(s.env, value.toUtf8());
        }
        qputenv("VARUNO_AUDIO_OUTPUT", "null");
        ServicesConfig config = frametest::fixture().config();

        RunnerSetup::configureApplication(*qGuiApp);
        m_window = RunnerSetup::createMainWindow();
        RunnerSetup::registerPlugins(m_plugins, m_window);
        // The test's own keyring stand-in, not the desktop's.
        m_plugins.registerPlugin(QString::fromLatin1(PluginName::credentialStore), frametest::fixture().credentials());
        config.plugins = &m_plugins;
        m_app = std::make_unique<App>(m_window, config);
        QCoro::waitFor(m_app->entry());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), 20000);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        // The window and its QML first, then the services, as the program ends.
        delete m_window;
        // The App goes while the service it was pointed at is still running.
        m_app.reset();
        if (m_standin.state() != QProcess::NotRunning) {
            m_standin.terminate();
            m_standin.waitForFinished(5000);
        }
    }

    void playingWithTheQueueOpenLooksFinished()
    {
        const auto songs = QCoro::waitFor(m_app->services().api()->song()->newSongs());
        // The song at index 1 is played, so it has a neighbour on each side, and the row check
        // further down wants three rows.
        QVERIFY(songs && songs->size() >= 3);
        auto *play = m_app->services().play();
        play->setList(*songs, songs->at(1).id);
        QTRY_VERIFY_WITH_TIMEOUT(play->isPlaying(), 20000);
        // isPlaying alone does not show that playback moves; the position has to pass 1500 as
        // well.
        QTRY_VERIFY_WITH_TIMEOUT(play->position() > 1500, 10000);

        click(m_window, item(QStringLiteral("queueButton")));
        QTRY_VERIFY(item(QStringLiteral("playingList")));
        QQuickItem *panel = item(QStringLiteral("playingList"));
        QTRY_VERIFY(findVisible(panel, QStringLiteral("queueRow_") + songs->at(1).id));
        // The picture and the rectangles below are then taken from a window at rest, not from the
        // middle of the panel's opening.
        waitUntilSettled(m_window);
        const QImage shot = m_window->grabWindow();
        QVERIFY(!shot.isNull());
        const QString path = QStringLiteral(SCREENSHOT_DIR "/playing_with_queue.png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(shot.save(path));
        qInfo().noquote() << "screenshot:" << path;

        QList<QQuickItem *> all;
        visibleItems(m_window->contentItem(), all);

        // Every text is vertical Mongolian drawn with glyphs the font has. The only horizontal
        // texts are the title, the times and the icon glyphs.
        int mongolTexts = 0;
        for (QQuickItem *i : all) {
            if (auto *text = qobject_cast<MongolText *>(i)) {
                if (text->text().isEmpty())
                    continue;
                ++mongolTexts;
                const QRawFont raw = QRawFont::fromFont(text->font());
                for (const QChar c : text->text()) {
                    if (c.isSpace())
                        continue;
                    QVERIFY2(raw.supportsCharacter(c),
                             qPrintable(QStringLiteral("U+%1 missing in %2")
                                            .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                            .arg(text->objectName())));
                }
            } else if (QByteArray(i->metaObject()->className()) == "QQuickText") {
                // QQuickText is a private Qt class, so it is recognised by its class name and read
                // through its properties.
                const QString t = i->property("text").toString();
                const QFont font = i->property("font").value<QFont>();
                const bool icon = font.family() == QLatin1String("Varuno Icons");
                // 03:25 passes as a time; 3:25 and 1:02:03 do not.
                const bool time = QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(t).hasMatch();
                QVERIFY2(icon || time || t == QLatin1String("Varuno") || t.isEmpty(), qPrintable(t));
                if (icon && !t.isEmpty())
                    QVERIFY2(QRawFont::fromFont(font).supportsCharacter(t.at(0)), qPrintable(i->objectName()));
            }
        }
        // Keeps the loop above from passing just because it found hardly any texts; empty ones are
        // not counted.
        QVERIFY(mongolTexts >= 6);

        // The parts of the frame do not overlap one another, and neither do the queue's rows
        // nor the texts on the rail.
        const QRectF rail = sceneRect(item(QStringLiteral("rail")));
        const QRectF bar = sceneRect(item(QStringLiteral("playingBar")));
        const QRectF appBar = sceneRect(item(QStringLiteral("tesmarAppBar")));
        // Rectangles that only share an edge do not intersect, so the parts may stand flush.
        QVERIFY(!rail.intersects(bar) && !rail.intersects(appBar) && !appBar.intersects(bar));
        QList<QRectF> rows;
        for (QQuickItem *i : all) {
            if (i->objectName().startsWith(QLatin1String("queueRow_")))
                rows << sceneRect(i);
        }
        QVERIFY(rows.size() >= 3);
        // Each pair is compared once. The half unit taken off every side of one row forgives
        // rounding: a row ending at 100.3 shrinks to 99.8 and clears one that begins at 100.
        for (int a = 0; a < rows.size(); ++a) {
            for (int b = a + 1; b < rows.size(); ++b)
                QVERIFY(!rows[a].adjusted(0.5, 0.5, -0.5, -0.5).intersects(rows[b]));
        }
        const QRectF name = sceneRect(item(QStringLiteral("railSongName")));
        const QRectF singer = sceneRect(item(QStringLiteral("railSingerName")));
        QVERIFY(!name.intersects(singer));
        // A rectangle of no width intersects nothing, so the check above would pass for a
        // collapsed text.
        QVERIFY(name.width() > 0 && singer.width() > 0);
        QVERIFY(rail.contains(name) && rail.contains(singer));
        // The panel stays inside the window, above the bar.
        const QRectF popup = sceneRect(panel);
        QVERIFY(QRectF(QPointF(0, 0), m_window->size()).contains(popup));
        QVERIFY(popup.bottom() <= bar.top());
    }
};

// The macro creates the application object before the slots run; initTestCase needs it as qGuiApp.
QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
