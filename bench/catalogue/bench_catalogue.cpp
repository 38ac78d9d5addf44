// Prints the catalogue screens' timings in the test desktop's window against the stand-in:
// start to the home modules drawn, the frames while scrolling the 5,000-song album, and the
// CPU the window takes while idle (home shown, covered, hidden), and a click until the first
// audio position with the now-playing page open.
#include "controller/album_controller.h"
#include "api/album_provider.h"
#include "api/providers.h"
#include "controller/base_controller.h"
#include "controller/controllers.h"
#include "controller/home_controller.h"
#include "controller/playing.h"
#include "service/play_service.h"
#include "platform/audio_player.h"
#include "main/app.h"
#include "main/pages.h"
#include "main/router.h"
#include "support/test_fixture.h"
#include "platform/scene_backend.h"
#include "util/get_util.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <QFile>
#include <malloc.h>
#include <sys/resource.h>

namespace {
QElapsedTimer sinceStart;

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size())))];
}
void row(const char *what, double value, const char *unit, const char *goal)
{
    std::printf("| %-56s | %10.2f %-4s | %-14s |\n", what, value, unit, goal);
}
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
QQuickItem *find(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}
bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}
int framesIn(QQuickWindow *window, int ms)
{
    int frames = 0;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    QTest::qWait(ms);
    QObject::disconnect(c);
    return frames;
}
// Share of one core the process used over the period.
double idleCpu(int ms)
{
    const double before = cpuSeconds();
    QTest::qWait(ms);
    return (cpuSeconds() - before) * 1000.0 / ms * 100.0;
}
}

int main(int argc, char *argv[])
{
    sinceStart.start();
    qputenv("VARUNO_AUDIO_OUTPUT", "null");
    QGuiApplication app(argc, argv);
    SceneBackend::apply();
    TestFixture fixture;
    if (!fixture.setUp(true)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(fixture.error()));
        return 1;
    }
    const double standinReady = double(sinceStart.elapsed());
    std::unique_ptr<Services> services = fixture.services();
    services->downloads();

    QElapsedTimer start;
    start.start();
    auto view = std::make_unique<QQuickView>();
    App::prepareRootView(view.get(), services.get());
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Varuno/main/MyApp.qml")));
    view->resize(App::windowWidth, App::windowHeight);
    view->show();
    bool framed = false;
    double firstFrame = 0;
    QObject::connect(view.get(), &QQuickWindow::frameSwapped, view.get(), [&] {
        if (!framed) {
            framed = true;
            firstFrame = double(start.elapsed());
        }
    });
    const auto home = [&] { return services->controllers()->find<HomeController>(); };
    if (!waitFor([&] {
            return home() && home()->status() == LoadStatus::success
                && find(view->contentItem(), QStringLiteral("bannerStrip"));
        })) {
        std::fprintf(stderr, "bench: home did not show\n");
        return 1;
    }
    // The frame that shows the modules.
    bool swapped = false;
    auto once = QObject::connect(view.get(), &QQuickWindow::frameSwapped, view.get(), [&] { swapped = true; });
    view->contentItem()->update();
    waitFor([&] { return swapped; });
    QObject::disconnect(once);
    const double homeDrawn = double(start.elapsed());

    std::printf("| %-56s | %15s | %-14s |\n", "measure", "value", "goal");
    std::printf("|%s|%s|%s|\n", QByteArray(58, '-').constData(), QByteArray(17, '-').constData(),
                QByteArray(16, '-').constData());
    row("stand-in service ready (not the program's)", standinReady, "ms", "-");
    row("window shown to first frame", firstFrame, "ms", "-");
    row("window shown to home modules drawn (loopback)", homeDrawn, "ms", "< 1500");

    QTest::qWait(1500);
    row("frames drawn in 4 s, home shown (one banner turn)", framesIn(view.get(), 4000), "", "< 60");
    row("idle CPU, home shown, banner turning (software GL)", idleCpu(5000), "%", "< 20");

    // The album of 100,000 songs: opened (its 19 MB answer decoded and made into records off the
    // window thread, which a timer every 4 ms watches), then scrolled from its 40,000th row at a
    // steady 40 px a frame over 600 frames.
    const QString hugeId = QStringLiteral("142");
    double longestStall = 0;
    QElapsedTimer stallClock;
    QTimer watcher;
    watcher.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, stallClock.nsecsElapsed() / 1e6);
        stallClock.restart();
    });
    QElapsedTimer opening;
    opening.start();
    stallClock.start();
    watcher.start(4);
    QCoro::waitFor(services->pages()->to(VarunoPage::album, {{QStringLiteral("id"), hugeId}}));
    auto *album = services->controllers()->find<AlbumController>(hugeId);
    if (!album
        || !waitFor(
            [&] {
        return album->songs()->rowCount() == 100000 && find(view->contentItem(), QStringLiteral("albumSongs"));
            },
            60000)) {
        std::fprintf(stderr, "bench: the album of 100,000 songs did not show\n");
        return 1;
    }
    const double opened = opening.nsecsElapsed() / 1e6;
    watcher.stop();
    row("album of 100,000 songs: open until every row is listed", opened, "ms", "-");
    row("album of 100,000 songs: longest window-thread stall", longestStall, "ms", "<= 50");
    QTest::qWait(2000);
    row("frames drawn in 3 s, album page over home, idle", framesIn(view.get(), 3000), "", "0");
    row("idle CPU, album page over home", idleCpu(3000), "%", "< 1");
    QQuickItem *list = find(view->contentItem(), QStringLiteral("albumSongs"));
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 40000), Q_ARG(int, 1 /* Beginning */));
    QTest::qWait(1000);
    QList<double> intervals, work;
    QElapsedTimer clock;
    clock.start();
    qint64 lastSwap = -1, syncStart = 0;
    int frames = 0;
    QObject::connect(
        view.get(), &QQuickWindow::beforeSynchronizing, view.get(), [&] { syncStart = clock.nsecsElapsed(); },
        Qt::DirectConnection);
    QObject::connect(view.get(), &QQuickWindow::afterAnimating, view.get(), [&] {
        if (frames < 600)
            list->setProperty("contentX", list->property("contentX").toReal() + 40);
    });
    QObject::connect(
        view.get(), &QQuickWindow::frameSwapped, view.get(),
        [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastSwap >= 0) {
            intervals << double(now - lastSwap) / 1e6;
            work << double(now - syncStart) / 1e6;
        }
        lastSwap = now;
        if (++frames < 600)
            view->update();
        },
        Qt::DirectConnection);
    view->update();
    waitFor([&] { return frames >= 600; }, 60000);
    row("album of 100,000 scroll: frame interval p50", percentile(intervals, 0.5), "ms", "<= 16.7");
    row("album of 100,000 scroll: frame interval p95", percentile(intervals, 0.95), "ms", "<= 16");
    row("album of 100,000 scroll: sync and render p50", percentile(work, 0.5), "ms", "-");
    row("album of 100,000 scroll: sync and render p95", percentile(work, 0.95), "ms", "< 16.7");
    row("album of 100,000 scroll: frames", double(intervals.size()), "", "-");

    services->router()->pop();
    QTest::qWait(1500);

    // Screens opened and closed: album, singer, singers and the now-playing page in turn, over
    // five albums and five singers so the first 20 have met every one (pictures and answers then
    // cached). The resident size after the first 20 is the base; growth after that is a leak.
    const auto residentMb = [] {
        malloc_trim(0);
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
        return 0.0;
    };
    const int depth = services->router()->depth();
    const auto openAndClose = [&](int i) {
        if (i % 4 == 3) {
            services->playing()->show();
            waitFor([&] { return services->playing()->pageOpen(); }, 5000);
            QTest::qWait(50);
            services->playing()->show();
            waitFor([&] { return !services->playing()->pageOpen(); }, 5000);
            return;
        }
        const VarunoPage page = i % 4 == 0 ? VarunoPage::album : i % 4 == 1 ? VarunoPage::singer : VarunoPage::singers;
        const QString id = QString::number((i % 4 == 0 ? 101 : 201) + (i / 4) % 5);
        QCoro::waitFor(services->pages()->to(page, {{QStringLiteral("id"), id}}));
        waitFor([&] { return services->router()->depth() > depth; }, 5000);
        QTest::qWait(50);
        // A screen that failed leaves its error dialog open, and the dialogs piling up would be
        // measured as the screens' growth.
        if (services->dialogs()->openCount() > 0) {
            std::fprintf(stderr, "bench: screen %d (id %s) showed an error\n", i, qPrintable(id));
            std::exit(1);
        }
        services->router()->pop();
        waitFor([&] { return services->router()->depth() == depth; }, 5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Measured twice: drawn in the test desktop's software GL, whose own buffers grow with the
    // frames drawn and are given back later, and with the window hidden, where the growth left is
    // the program's own.
    const auto growth = [&](const char *how) {
        for (int i = 0; i < 20; ++i)
            openAndClose(i);
        QTest::qWait(1000);
        const double base = residentMb();
        for (int i = 20; i < 200; ++i)
            openAndClose(i);
        QTest::qWait(1000);
        const double after = residentMb();
        row(QStringLiteral("resident after 20 screens, %1").arg(QLatin1String(how)).toUtf8().constData(), base, "MB",
            "-");
        row(QStringLiteral("growth per 100 screens after them, %1").arg(QLatin1String(how)).toUtf8().constData(),
            (after - base) / 180.0 * 100.0, "MB", std::strcmp(how, "shown") == 0 ? "<= 5" : "<= 2");
    };
    growth("shown");
    view->hide();
    growth("hidden");
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("the window was not shown again; the click figures below are taken hidden");

    // A click until the first position report, with the now-playing page closed and open
    // (lyrics following, cover loading).
    PlayService *play = services->play();
    const auto album101 = QCoro::waitFor(services->api()->album()->album(QStringLiteral("101")));
    double firstClick = -1;
    const auto clickToPosition = [&] {
        QList<double> clicks;
        for (int i = 0; album101 && i < 7; ++i) {
            const SongBo song = album101->songs[i % album101->songs.size()];
            play->setList(album101->songs, QString());
            QElapsedTimer t;
            bool seen = false;
            // The player's own report: the queue's position does not change when a song paused at 0
            // gives way to one that starts at 0, so its signal would wait for the next report.
            auto c = QObject::connect(play->player(), &AudioPlayer::positionChanged, [&] { seen = true; });
            t.start();
            play->play(song);
            waitFor([&] { return seen; }, 10000);
            QObject::disconnect(c);
            clicks << double(t.nsecsElapsed()) / 1e6;
            if (firstClick < 0)
                firstClick = clicks.last();
            play->playOrPause();
        }
        return percentile(clicks, 0.5);
    };
    const double homeClicks = clickToPosition();
    // The media stack loads at the first song of a run, while its address is asked for.
    row("first click of the run until first position", firstClick, "ms", "-");
    row("click until first position p50, home shown", homeClicks, "ms", "<= 200");
    services->playing()->show();
    waitFor([&] { return services->playing()->pageOpen(); });
    QTest::qWait(800);
    row("click until first position p50, now playing open", clickToPosition(), "ms", "<= 200");

    // One song's end until the next one's first position: each song is sought to just before
    // its end and the queue goes on by itself.
    QList<double> gaps;
    for (int i = 0; album101 && i + 1 < album101->songs.size() && i < 5; ++i) {
        const QString nextId = album101->songs[i + 1].id;
        play->setList(album101->songs, QString());
        bool started = false;
        auto c = QObject::connect(play, &PlayService::positionChanged, [&] { started = true; });
        play->play(album101->songs[i]);
        waitFor([&] { return started && play->duration() > 1000; }, 10000);
        QObject::disconnect(c);
        QElapsedTimer t;
        bool next = false, heard = false;
        auto changed = QObject::connect(play, &PlayService::currentSongChanged, [&] {
            if (!next && play->currentSong().id == nextId) {
                next = true;
                t.start();
            }
        });
        auto position = QObject::connect(play, &PlayService::positionChanged, [&] {
            if (next && !heard) {
                heard = true;
                gaps << double(t.nsecsElapsed()) / 1e6;
            }
        });
        QCoro::waitFor(play->seek(play->duration() - 300));
        waitFor([&] { return heard; }, 15000);
        QObject::disconnect(changed);
        QObject::disconnect(position);
        play->playOrPause();
    }
    row("song end until the next song's first position p50", percentile(gaps, 0.5), "ms", "<= 100");
    services->playing()->show();
    waitFor([&] { return !services->playing()->pageOpen(); }, 5000);

    view->showMinimized();
    QTest::qWait(1000);
    row("idle CPU, window minimised", idleCpu(3000), "%", "< 1");
    view->hide();
    QTest::qWait(500);
    row("idle CPU, window hidden", idleCpu(3000), "%", "< 1");
    view.reset();
    return 0;
}
