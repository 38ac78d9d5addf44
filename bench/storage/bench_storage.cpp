#include "main/services.h"
// Prints median timings for queue storage, setList of 10,000 and 100,000 songs, a click until the first
// position report, and a 200 MB download against curl with the memory it took.
#include "api/album_provider.h"
#include "session/app_config.h"
#include "api/base_api_provider.h"
#include "service/file_downloader.h"
#include "db/object_db.h"
#include "service/play_service.h"
#include "platform/audio_player.h"
#include "api/providers.h"
#include "main/registry.h"
#include "session/shared_util.h"
#include "support/standin_process.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {
// Sorts its own copy. An even count gives the upper of the two middle values, and an empty list
// gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
// Resident memory of this process in kB, taken from a line such as "VmRSS:   12345 kB"; 0 if the
// file or the line is missing.
qint64 rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}
// Ids are 100000 + i, so ranges that do not overlap share no song: first = 0 with n = 10000 ends
// at 109999, and first = 10000 starts at 110000.
QList<SongBo> songs(int n, int first = 0)
{
    QList<SongBo> out;
    for (int i = first; i < first + n; ++i) {
        SongBo s;
        s.id = QString::number(100000 + i);
        s.name = QStringLiteral("song %1").arg(i);
        s.sn = QStringLiteral("singer");
        s.ids = QJsonValue(i);
        out << s;
    }
    return out;
}
void row(const char *what, double value, const char *unit, const char *goal)
{
    std::printf("| %-52s | %10.2f %-5s | %-12s |\n", what, value, unit, goal);
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    qputenv("VARUNO_AUDIO_OUTPUT", "null");
    QTemporaryDir dir;
    StandinProcess standin;
    if (!standin.start()) {
        std::printf("the stand-in service did not start\n");
        return 1;
    }
    qputenv("VARUNO_API_BASE_URL", standin.baseUrl().toUtf8());
    ServicesConfig config;
    config.databasePath = dir.filePath("objects.db");
    config.settingsPath = dir.filePath("settings.ini");
    Services services(config);
    services.openDatabase();
    auto *db = services.db();
    std::printf("| %-52s | %16s | %-12s |\n", "measure", "median", "goal");
    std::printf("|%s|%s|%s|\n", QByteArray(54, '-').constData(), QByteArray(18, '-').constData(),
                QByteArray(14, '-').constData());

    QList<PlayingDo> rows;
    // Converted before the clock starts, so that only the database work is timed.
    for (const SongBo &s : songs(10000))
        rows << s.toPlayingDo();
    QList<double> writes;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer t;
        t.start();
        // Rows are added only if the delete succeeded. The first run finds an empty table and the
        // other 14 delete 10,000 rows; the median keeps that first run from showing.
        db->write([&] { return db->deleteAllPlaying() && db->addPlaying(rows); });
        writes << t.nsecsElapsed() / 1e6;
    }
    row("write a 10,000-song queue (delete all + add)", median(writes), "ms", "<= 30 ms");

    // Two lists of nothing in common, as from two albums: each setList is a new queue. The window
    // thread's part is what a listener can feel; the write goes on aside.
    PlayService *play = services.play();
    const QList<SongBo> big[2] = {songs(10000, 0), songs(10000, 10000)};
    QList<double> lists, windowParts;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        play->setList(big[i % 2], QString());
        windowParts << t.nsecsElapsed() / 1e6;
        // Waits for the write to finish, which also keeps it from running into the next round.
        // Both figures count from the same start, so this one includes the window thread's part.
        db->waitForPlayingAside();
        lists << t.nsecsElapsed() / 1e6;
    }
    row("setList of 10,000 songs, window thread's part", median(windowParts), "ms", "<= 16 ms");
    row("setList of 10,000 songs until stored and published", median(lists), "ms", "<= 40 ms");
    const QList<SongBo> huge = songs(100000, 20000);
    QList<double> hugeParts, hugeStored;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        // Rounds 0 and 2 set the huge list; round 1 puts a small one between them so that round 2
        // is again a full replacement.
        play->setList(i % 2 ? big[0] : huge, QString());
        hugeParts << t.nsecsElapsed() / 1e6;
        db->waitForPlayingAside();
        hugeStored << t.nsecsElapsed() / 1e6;
    }
    // Index 1 timed the small list and is left out. With two values left, the slower one is
    // reported instead of a median.
    row("setList of 100,000 songs, window thread's part", std::max(hugeParts[0], hugeParts[2]), "ms", "<= 50 ms");
    row("setList of 100,000 songs until stored", std::max(hugeStored[0], hugeStored[2]), "ms", "-");

    // Runs the event loop until the answer arrives. Without an album the click loop is skipped and
    // its row shows 0.
    const auto album = QCoro::waitFor(services.api()->album()->album(QStringLiteral("101")));
    QList<double> clicks;
    for (int i = 0; album && i < 7; ++i) {
        const SongBo song = album->songs[i % album->songs.size()];
        // Done before the clock starts, so the figure covers play() alone and not the storing of
        // the queue.
        play->setList(album->songs, QString());
        QElapsedTimer t;
        bool seen = false;
        // The player's own report: the queue's position does not change when a song paused at 0
        // gives way to one that starts at 0, so its signal would wait for the next report.
        auto c = QObject::connect(play->player(), &AudioPlayer::positionChanged, [&] { seen = true; });
        t.start();
        play->play(song);
        // qWait runs the event loop, through which queued signals are delivered. If no report
        // comes, the click is recorded as about 10,000 ms.
        while (!seen && t.elapsed() < 10000)
            QTest::qWait(1);
        // The lambda refers to this round's local seen, so the connection must not outlive the
        // round.
        QObject::disconnect(c);
        clicks << t.nsecsElapsed() / 1e6;
        play->playOrPause();
    }
    row("click on a song until the first position report", median(clicks), "ms", "<= 200 ms");

    // 200 MB over loopback: our download against curl's, and our memory growth.
    const QString url = standin.baseUrl() + QStringLiteral("/content/bench/200MB.bin");
    standin.get(QStringLiteral("/content/bench/200MB.bin"), {}, "HEAD", 120000); // generated once
    QElapsedTimer curlTime;
    curlTime.start();
    QProcess::execute(QStringLiteral("curl"), {"-s", "-o", dir.filePath("curl.bin"), url});
    const double curlSeconds = curlTime.nsecsElapsed() / 1e9;
    // Read after curl has finished, so the growth counts from just before our own download.
    const qint64 before = rssKb();
    qint64 peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, rssKb()); });
    // The timer fires because waitFor below runs the event loop. A peak shorter than 20 ms can
    // fall between two samples.
    sampler.start(20);
    QElapsedTimer ours;
    ours.start();
    const QUrl address(url);
    const QString target = dir.filePath("ours.bin");
    const auto outcome = QCoro::waitFor(FileDownloader::download(services.network(), address, target, {}, 30000));
    const double ourSeconds = ours.nsecsElapsed() / 1e9;
    sampler.stop();
    if (outcome.kind != FileDownloader::Outcome::Completed)
        std::printf("the download failed: %s\n", qPrintable(outcome.message));
    // Above 1 means faster than curl: 0.50 s for curl and 0.625 s for ours give 0.8.
    row("200 MB download throughput, ratio to curl", curlSeconds / ourSeconds, "x", ">= 0.8");
    row("200 MB download peak memory growth", (peak - before) / 1024.0, "MB", "<= 16 MB");
    standin.stop();
    return 0;
}
