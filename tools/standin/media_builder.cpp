#include "standin/media_builder.h"

#include "standin/cover_painter.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Pictures and audio are written beside their final name first; a unique part name keeps
// two writers of the same file apart.
QString partName(const QString &path)
{
    return path + QStringLiteral(".part%1").arg(QRandomGenerator::global()->generate());
}

bool savePicture(const QImage &image, const QString &path, const char *format)
{
    // A kept picture of another size comes from an older stand-in: made again.
    if (QFileInfo::exists(path) && QImageReader(path).size() == image.size())
        return true;
    const QString part = partName(path);
    if (!image.save(part, format)) {
        QFile::remove(part);
        return false;
    }
    QFile::remove(path);
    return QFile::rename(part, path) || QFileInfo::exists(path);
}

} // namespace

MediaBuilder::MediaBuilder(const QString &contentRoot) : m_root(contentRoot)
{
}

QList<MediaBuilder::AudioSpec> MediaBuilder::audioPool()
{
    // A couple of dozen clips from a few seconds to three minutes: short ones keep tests
    // fast, long ones give the seek bar and the lyrics room.
    static const int seconds[] = {3, 5, 8, 12, 20, 30, 45, 60, 90, 120, 150, 180};
    static const int roots[] = {220, 247, 262, 294, 330, 349, 392, 440, 196, 175, 165, 147};
    QList<AudioSpec> pool;
    for (int i = 0; i < 12; ++i) {
        pool.append(
            {QStringLiteral("audio/clip_%1.mp3").arg(i * 2 + 1, 2, 10, QChar(u'0')), seconds[i], false, roots[i]});
        pool.append({QStringLiteral("audio/clip_%1.flac").arg(i * 2 + 2, 2, 10, QChar(u'0')), seconds[(i + 5) % 12],
                     true, roots[(i + 3) % 12]});
    }
    return pool;
}

bool MediaBuilder::run(const QString &program, const QStringList &arguments, QString &error) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2 %3")
                    .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool MediaBuilder::makeAudio(const AudioSpec &spec, QString &error) const
{
    const QString target = m_root.filePath(spec.path);
    if (QFileInfo::exists(target))
        return true;
    const QString wav = partName(target) + QStringLiteral(".wav");
    const QString segment = partName(target) + QStringLiteral(".seg.wav");
    const QString part = partName(target);
    // One second of a major chord, repeated: synthesising minutes of tones is slow, copying
    // a second is not. Whole-number frequencies make the repeats join without a click.
    const QString third = QString::number(qRound(spec.rootHz * 1.26));
    const QString fifth = QString::number(qRound(spec.rootHz * 1.5));
    const QString length = QString::number(spec.seconds);
    bool ok = run(QStringLiteral("sox"), {"-n",      "-r",    "22050", "-b",   "16",   "-c",
                                          "1",       segment, "synth", "1",    "sine", QString::number(spec.rootHz),
                                          "sine",    "mix",   third,   "sine", "mix",  fifth,
                                          "tremolo", "3",     "40",    "vol",  "0.3"},
                  error)
        && run(QStringLiteral("sox"),
               {segment, wav, "repeat", QString::number(spec.seconds - 1), "fade", "0.2", length, "0.5"}, error);
    QFile::remove(segment);
    if (ok && spec.flac)
        ok = run(QStringLiteral("flac"), {"--silent", "-f", "-5", "-o", part, wav}, error);
    else if (ok)
        ok = run(QStringLiteral("lame"), {"--quiet", "-q", "7", "-b", "64", "-m", "m", wav, part}, error);
    QFile::remove(wav);
    if (ok) {
        QFile::remove(target);
        ok = QFile::rename(part, target) || QFileInfo::exists(target);
    }
    QFile::remove(part);
    if (!ok && error.isEmpty())
        error = QStringLiteral("cannot write %1").arg(target);
    return ok;
}

bool MediaBuilder::buildAudio(QString &error) const
{
    if (!m_root.mkpath(QStringLiteral("audio"))) {
        error = QStringLiteral("cannot create %1").arg(m_root.filePath("audio"));
        return false;
    }
    const QList<AudioSpec> pool = audioPool();
    // Two workers: the machines this runs on have two cores.
    std::atomic<qsizetype> next{0};
    std::mutex errorLock;
    QString firstError;
    auto worker = [&] {
        for (qsizetype i = next++; i < pool.size(); i = next++) {
            QString message;
            if (!makeAudio(pool.at(i), message)) {
                const std::lock_guard<std::mutex> guard(errorLock);
                if (firstError.isEmpty())
                    firstError = message;
            }
        }
    };
    std::thread second(worker);
    worker();
    second.join();
    error = firstError;
    return firstError.isEmpty();
}

bool MediaBuilder::buildPictures(const Catalogue &catalogue, QString &error) const
{
    for (const char *dir : {"covers", "banners", "avatars", "images", "2", "staticweb/img"})
        m_root.mkpath(QString::fromLatin1(dir));
    bool ok = true;
    for (const AlbumEntry &album : catalogue.albums)
        ok &= savePicture(CoverPainter::paint(album.id.toInt(), {300, 300}, CoverPainter::Style::Album),
                          m_root.filePath(album.photos), "PNG");
    for (const SingerEntry &singer : catalogue.singers)
        ok &= savePicture(CoverPainter::paint(singer.id.toInt(), {300, 300}, CoverPainter::Style::Singer),
                          m_root.filePath(singer.photos), "PNG");
    for (const UserSeed &user : catalogue.users)
        ok &= savePicture(CoverPainter::paint(user.id.toInt() * 3, {200, 200}, CoverPainter::Style::Avatar),
                          m_root.filePath(QStringLiteral("avatars/user_%1.png").arg(user.id)), "PNG");
    // Users that tests make up share one avatar.
    ok &= savePicture(CoverPainter::paint(1, {200, 200}, CoverPainter::Style::Avatar),
                      m_root.filePath(QStringLiteral("avatars/user.png")), "PNG");
    for (int b = 1; b <= 5; ++b)
        ok &= savePicture(CoverPainter::paint(b * 11, {1000, 400}, CoverPainter::Style::Banner),
                          m_root.filePath(QStringLiteral("banners/banner_%1.png").arg(b)), "PNG");
    ok &= savePicture(CoverPainter::paint(0, {300, 300}, CoverPainter::Style::Plain),
                      m_root.filePath(QStringLiteral("images/placeholder.png")), "PNG");
    ok &= savePicture(CoverPainter::paint(5, {600, 600}, CoverPainter::Style::Album),
                      m_root.filePath(QStringLiteral("images/artwork.png")), "PNG");
    // The default artwork at the path of the service's static-content server.
    ok &= savePicture(CoverPainter::paint(5, {600, 600}, CoverPainter::Style::Album),
                      m_root.filePath(QStringLiteral("staticweb/img/mindex-bg.jpg")), "JPG");
    // The sign-in help pictures, at the paths the client asks for; of two proportions, so
    // a page that sizes them after the picture can be told from one with a fixed size.
    ok &= savePicture(CoverPainter::paint(21, {400, 700}, CoverPainter::Style::Banner),
                      m_root.filePath(QStringLiteral("2/2022091501.jpg")), "JPG");
    ok &= savePicture(CoverPainter::paint(22, {400, 600}, CoverPainter::Style::Banner),
                      m_root.filePath(QStringLiteral("2/2022091502.jpg")), "JPG");
    if (!ok)
        error = QStringLiteral("cannot write the pictures under %1").arg(m_root.path());
    return ok;
}

QString MediaBuilder::benchFile(int megabytes, QString &error) const
{
    if (megabytes < 1 || megabytes > maxBenchMegabytes) {
        error = QStringLiteral("size out of range");
        return {};
    }
    m_root.mkpath(QStringLiteral("bench"));
    const QString path = m_root.filePath(QStringLiteral("bench/%1MB.bin").arg(megabytes));
    if (QFileInfo(path).size() == qint64(megabytes) * 1024 * 1024)
        return path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return {};
    }
    // Seeded by the size, so every run serves the same bytes and a resumed download can be
    // checked against a fresh one.
    QRandomGenerator generator(static_cast<quint32>(megabytes));
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (int m = 0; m < megabytes; ++m) {
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block);
    }
    if (!file.commit()) {
        error = file.errorString();
        return {};
    }
    return path;
}
