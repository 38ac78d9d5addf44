/*
 * Downloads songs one at a time, with the database as the record of what is waiting, running, done
 * or failed. State changes are written there, and the subscription brings them back as a new list
 * that refreshes m_downloads and the model and starts the loop. The loop passes each waiting song
 * to downloadOne(), which fetches into a temporary file and renames it when complete. m_refused
 * covers, in memory only, songs whose state the database would not store, and m_closed ends the
 * loop and the timer that looks for missing files.
 */
#include "service/download_service.h"

#include "api/api_network.h"
#include "api/song_provider.h"
#include "service/file_downloader.h"
#include "util/download_path.h"
#include "util/string_util.h"
#include "util/owned_sleep.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcDownload, "varuno.download")

namespace {
// The finished file takes the old one's place in one step, and the folder entry is on the
// disk before the song counts as downloaded: after a crash there is the old file or the new
// one, never neither.
bool replaceDurably(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    // The temporary name is the target's path with an ending added, so both lie in one folder and
    // on one file system, which rename() needs to replace the file in one step.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // The rename changes the folder's entry, and syncing the folder is what puts that entry on the
    // disk.
    const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
#else
    // QFile::rename() does not overwrite, so an existing target has to go first.
    QFile::remove(to);
    return QFile::rename(from, to);
#endif
}
bool fileExists(const std::optional<QString> &path)
{
    // A path that could not be made counts as a missing file, and so does a folder of that name.
    return path && QFileInfo(*path).isFile();
}

}

DownloadService::DownloadService(ObjectDb *db, SongProvider *songApi, ApiNetwork *network, Options options,
                                 QObject *parent)
    : QObject(parent), m_db(db), m_songApi(songApi), m_network(network), m_options(std::move(options)),
      m_model(new DownloadListModel(this))
{
    onInit();
}

DownloadService::~DownloadService()
{
    onClose();
}

std::optional<QString> DownloadService::getDownloadPath(const QString &address, const QString &ids,
                                                        const QString &songId) const
{
    return DownloadPath::of(m_options.downloadsDir, address, ids, songId);
}

void DownloadService::onInit()
{
    auto *db = m_db;
    // Comes before the subscription, so interrupted songs are already waiting in the lists it
    // delivers.
    recoverInterrupted();
    m_subscription = db->subscribeDownloads(this);
    connect(m_subscription, &DownloadsSubscription::changed, this, [this](const QList<DownloadRef> &all) {
        // The order matters: rows() reads m_downloads, listeners of the signal should find the
        // model up to date, and the loop starts last. While a loop is running, the last call
        // returns at once.
        m_downloads = all;
        m_model->sync(rows());
        Q_EMIT downloadsChanged();
        performDownloadIfNeed();
    });
    m_fileCheck = new QTimer(this);
    m_fileCheck->setInterval(m_options.fileCheckIntervalMs);
    connect(m_fileCheck, &QTimer::timeout, this, &DownloadService::checkFileDownload);
    m_fileCheck->start();
    checkFileDownload();
}

// The records as the page should show them: a refused song still says willDownload in the database
// but appears here as failed.
QList<DownloadDo> DownloadService::rows() const
{
    QList<DownloadDo> out;
    out.reserve(m_downloads.size());
    for (const DownloadRef &d : m_downloads)
        out << (m_refused.contains(d->id()) ? d->withState(int(DownloadState::failed)) : *d);
    return out;
}

void DownloadService::removeStaleTemps(const QString &path)
{
    // The shared name of earlier versions, and those of programs no longer running; a
    // running program's transfer is left to it.
    QFile::remove(path + QLatin1String(tempSuffix));
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QStringList temps = target.dir().entryList({prefix + QLatin1Char('*') + QLatin1String(tempSuffix)},
                                                     QDir::Files);
    for (const QString &name : temps) {
        bool ok = false;
        // For the target "a.mp3" the prefix is "a.mp3."; a name made of "a.mp3.4711" and the
        // suffix loses both ends and leaves 4711, the process id. A file with no number there was
        // not named by tempPathOf() and is kept.
        const qint64 pid = name.mid(prefix.size()).chopped(int(qstrlen(tempSuffix))).toLongLong(&ok);
        if (!ok)
            continue;
#ifdef Q_OS_UNIX
        // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does
        // but belongs to another user. Our own id counts as not running, because this is called at
        // startup before any transfer of ours: such a file is left from an earlier process that
        // had the same id.
        const bool running = pid != QCoreApplication::applicationPid()
            && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
        const bool running = false;
#endif
        if (!running)
            QFile::remove(target.dir().filePath(name));
    }
}

// The process id keeps two running programs from writing to the same partial file, and
// removeStaleTemps() reads it back to tell whose file it is.
QString DownloadService::tempPathOf(const QString &path)
{
    return QStringLiteral("%1.%2%3").arg(path).arg(QCoreApplication::applicationPid()).arg(QLatin1String(tempSuffix));
}

void DownloadService::onClose()
{
    // Seen by the loop before it takes another song and by checkFileDownload() at its next tick.
    m_closed = true;
    if (m_fileCheck)
        m_fileCheck->stop();
    if (m_subscription)
        m_subscription->deleteLater();
}

void DownloadService::recoverInterrupted()
{
    // A download cut off by the end of the program would otherwise stay "downloading" for
    // ever, untouchable by add and remove: it goes back in line, its partial file removed.
    auto *db = m_db;
    for (const DownloadRef &d : db->downloadsNewestFirst()) {
        if (d->state() != int(DownloadState::downloading))
            continue;
        // The files go before the state changes: if the program dies in between, the record still
        // says downloading and the next start cleans up again.
        if (const auto path = getDownloadPath(d->path(), d->ids(), d->id()))
            removeStaleTemps(*path);
        db->write([&] { return db->setDownloadState(d, int(DownloadState::willDownload)); });
        qCInfo(lcDownload) << "resuming interrupted download" << d->id();
    }
}

void DownloadService::setDownloadingId(const QString &id)
{
    if (m_downloadingId == id)
        return;
    m_downloadingId = id;
    m_model->setProgress(m_downloadingId, m_progress);
    Q_EMIT downloadingIdChanged();
}

void DownloadService::setProgress(double progress)
{
    if (qFuzzyCompare(m_progress + 1, progress + 1))
        return;
    m_progress = progress;
    m_model->setProgress(m_downloadingId, m_progress);
    Q_EMIT progressChanged();
}

// Leaves m_downloads alone; the list follows through the subscription. The result tells
// downloadOne() whether the database takes writes at all.
bool DownloadService::setState(const DownloadRef &d, DownloadState state)
{
    auto *db = m_db;
    return db->write([&] { return db->setDownloadState(d, int(state)); });
}

bool DownloadService::isDownload(const QString &songId) const
{
    for (const DownloadRef &d : m_downloads) {
        // Answers from the list without looking at the disk, so a file deleted by hand still
        // counts until checkFileDownload() has noticed.
        if (d->id() == songId)
            return d->state() == int(DownloadState::didDownload);
    }
    return false;
}

QCoro::Task<std::optional<SongDetailBo>> DownloadService::downloadDetail(QString songId)
{
    for (const DownloadRef &d : std::as_const(m_downloads)) {
        if (d->id() != songId)
            continue;
        // Here the file decides and not the state, so a song whose file has gone gives nothing
        // even while its record says didDownload.
        if (fileExists(getDownloadPath(d->path(), d->ids(), d->id())))
            co_return d->toSongDetail();
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

QCoro::Task<> DownloadService::addDownload(QString songId)
{
    QPointer<DownloadService> self(this);
    auto *db = m_db;
    const QList<DownloadRef> found = db->findDownloads(songId);
    if (m_refused.remove(songId)) {
        // Asked again after the database refused it: one more try.
        m_model->sync(rows());
        // Nothing was written, so no change signal will start the loop; the record still says
        // willDownload and is picked up once it is out of m_refused. A loop already running finds
        // it at its next scan.
        performDownloadIfNeed();
        co_return;
    }
    if (!found.isEmpty()) {
        const DownloadRef d = found.first();
        // With the file in place there is nothing to fetch, whatever the state says.
        if (fileExists(getDownloadPath(d->path(), d->ids(), d->id())))
            co_return;
        if (d->state() == int(DownloadState::willDownload) || d->state() == int(DownloadState::downloading))
            co_return;
        // What remains is a failed song, or a finished one whose file is missing. It goes back in
        // line with the address it has, and the database change starts the loop.
        setState(d, DownloadState::willDownload);
        co_return;
    }
    const std::optional<SongDetailBo> detail = co_await m_songApi->download(songId);
    if (!self || !detail)
        co_return;
    const Result<DownloadDo> record = detail->toDownload();
    if (!record.isOk()) {
        qCWarning(lcDownload) << "cannot download" << songId << ":" << record.error();
        co_return;
    }
    // Another request may have added it meanwhile; that add wins.
    db->write([&] { return !db->findDownloads(songId).isEmpty() || db->addDownload(record.value()); });
}

QCoro::Task<bool> DownloadService::removeDownload(QString songId)
{
    auto *db = m_db;
    const QList<DownloadRef> found = db->findDownloads(songId);
    if (found.isEmpty())
        co_return true;
    const DownloadRef d = found.first();
    if (d->state() == int(DownloadState::willDownload) || d->state() == int(DownloadState::downloading))
        co_return true;
    const auto path = getDownloadPath(d->path(), d->ids(), d->id());
    // The file goes before the record, so a failed delete leaves a record to try again from. A
    // file that is already missing counts as removed, which lets such a record be cleared. The
    // removeFile option, when set, takes the place of QFile::remove().
    const bool removed = !fileExists(path)
        || (m_options.removeFile ? m_options.removeFile(*path) : QFile::remove(*path));
    if (!removed) {
        qCWarning(lcDownload) << "could not delete the file of" << songId << "; its record is kept";
        co_return false;
    }
    m_refused.remove(songId);
    db->write([&] { return db->deleteDownload(songId); });
    co_return true;
}

bool DownloadService::cancelDownload(const QString &songId)
{
    const QList<DownloadRef> found = m_db->findDownloads(songId);
    if (found.isEmpty())
        return false;
    const DownloadRef d = found.first();
    // Finished and failed songs are for removeDownload(), which also deletes the file.
    if (d->state() != int(DownloadState::willDownload) && d->state() != int(DownloadState::downloading))
        return false;
    // The running transfer ends on its own turn, removing its partial file and its record.
    if (songId == m_downloadingId && m_stop) {
        m_stop->request();
        return true;
    }
    m_refused.remove(songId);
    return m_db->write([&] { return m_db->deleteDownload(songId); });
}

QCoro::Task<> DownloadService::performDownloadIfNeed()
{
    // The state writes in downloadOne() come back through the subscription and call this again;
    // the flag keeps them from starting a second loop.
    if (m_running)
        co_return;
    m_running = true;
    QPointer<DownloadService> self(this);
    while (self && !m_closed) {
        DownloadRef next;
        // Scanned afresh for each song, as the list may have been replaced during the last
        // download. The first waiting song in list order is taken.
        for (const DownloadRef &d : std::as_const(m_downloads)) {
            // A refused song still says willDownload, so without the second test it would be
            // picked again without end.
            if (d->state() == int(DownloadState::willDownload) && !m_refused.contains(d->id())) {
                next = d;
                break;
            }
        }
        if (!next)
            break;
        co_await downloadOne(next);
        if (!self)
            co_return;
    }
    setDownloadingId(QString());
    setProgress(0);
    // Cleared before loopFinished, so that a slot of that signal can start the loop again.
    m_running = false;
    Q_EMIT loopFinished();
}

QCoro::Task<> DownloadService::downloadOne(DownloadRef d)
{
    QPointer<DownloadService> self(this);
    auto *db = m_db;
    if (!setState(d, DownloadState::downloading)) {
        // Without a working write the song cannot leave "willDownload": it shows as failed
        // for this run and the next one is tried.
        qCWarning(lcDownload) << "the database refused the state of" << d->id() << "; skipped for this run";
        m_refused.insert(d->id());
        m_model->sync(rows());
        co_return;
    }
    // m_downloadingId still names the previous song here. A song taken again straight after a
    // server error keeps its count; any other song starts from 0.
    if (m_downloadingId != d->id())
        m_retryCount = 0;
    setDownloadingId(d->id());
    setProgress(0);

    const auto path = getDownloadPath(d->path(), d->ids(), d->id());
    // Only web addresses are fetched: a file: or qrc: address from the server would copy a
    // local file into the downloads and call it done.
    if (!path || !StringUtil::isWebAddress(QUrl(d->path()))) {
        if (path)
            qCWarning(lcDownload).noquote()
                << "not downloading an address that is not a web address:" << d->path().left(200);
        setState(d, DownloadState::failed);
        co_return;
    }
    const QString temp = tempPathOf(*path);
    // Named arguments: GCC 12 destroys temporaries in a co_await expression twice.
    const QUrl address(d->path());
    FileDownloader::Progress onProgress = [self](qint64 received, qint64 total) {
        // Progress needs a known length: 250 of 1000 bytes gives 0.25, while a total of 0 or less
        // leaves it where it was.
        if (self && total > 0)
            self->setProgress(double(received) / double(total));
    };
    // Shared by this coroutine and m_stop, through which cancelDownload() reaches the running
    // transfer.
    auto stop = std::make_shared<FileDownloader::Stop>();
    m_stop = stop;
    const FileDownloader::Outcome outcome = co_await FileDownloader::download(
        m_network, address, temp, std::move(onProgress), m_options.stallTimeoutMs, stop);
    if (!self)
        co_return;
    // The transfer is over, so a cancel from here on finds nothing to stop and deletes the record
    // directly.
    m_stop.reset();

    switch (outcome.kind) {
    case FileDownloader::Outcome::Cancelled:
        // The program is ending: the song waits in line for the next start instead of
        // counting as failed, and no other transfer begins.
        QFile::remove(temp);
        // Set before the song is put back to waiting, since the loop would otherwise pick it up
        // again at once.
        m_closed = true;
        setState(d, DownloadState::willDownload);
        co_return;
    case FileDownloader::Outcome::Stopped:
        QFile::remove(temp);
        db->write([&] { return db->deleteDownload(d->id()); });
        qCInfo(lcDownload) << "download of" << d->id() << "called off";
        co_return;
    case FileDownloader::Outcome::ServerError:
        QFile::remove(temp);
        // The first five server errors in a row (count 0 to 4) lead to another try after a second,
        // the sixth to failed.
        if (m_retryCount < 5) {
            co_await sleepWithin(this, std::chrono::seconds(1));
            if (!self)
                co_return;
            // The song's address is asked for again, because the next try reads it from the
            // record.
            const std::optional<SongDetailBo> fresh = co_await m_songApi->download(d->id());
            if (!self)
                co_return;
            db->write([&] {
                // Failed comes first, and the song gets back in line only with a new address: when
                // the provider gives none, it stays failed and the loop goes on to others. The
                // address is stored before the state, so a waiting record already has the new one.
                bool ok = db->setDownloadState(d, int(DownloadState::failed));
                if (fresh && fresh->path) {
                    ok = ok && db->setDownloadPath(d, *fresh->path)
                        && db->setDownloadState(d, int(DownloadState::willDownload));
                }
                return ok;
            });
            ++m_retryCount;
        } else {
            setState(d, DownloadState::failed);
        }
        qCInfo(lcDownload) << "server refused" << d->id() << "status" << outcome.status;
        co_return;
    case FileDownloader::Outcome::TransferError:
    case FileDownloader::Outcome::FileError:
        // Also a full disk or an unwritable folder: the song fails, the loop goes on.
        QFile::remove(temp);
        setState(d, DownloadState::failed);
        if (outcome.kind == FileDownloader::Outcome::FileError) {
            qCWarning(lcDownload).noquote() << "could not save the download of" << d->id() << ":" << outcome.message;
            Q_EMIT fileRefused(outcome.message);
        } else {
            qCInfo(lcDownload) << "download failed" << d->id() << outcome.message;
        }
        co_return;
    case FileDownloader::Outcome::Completed:
        break;
    }
    // Only a 200 answer counts as the whole song; a 206, for instance, would be just a part of it.
    if (outcome.status != 200) {
        QFile::remove(temp);
        setState(d, DownloadState::failed);
        co_return;
    }
    // The file is in place before the state says didDownload; the other way round,
    // checkFileDownload() could find a finished song without its file and mark it failed.
    if (replaceDurably(temp, *path)) {
        setState(d, DownloadState::didDownload);
    } else {
        // Left "downloading", the song could never be retried or deleted.
        QFile::remove(temp);
        setState(d, DownloadState::failed);
        qCWarning(lcDownload) << "could not move the finished file of" << d->id();
    }
}

void DownloadService::checkFileDownload()
{
    // downloadOne() sets m_closed too when the program is ending, without stopping the timer, so
    // the timer is stopped here at its next tick.
    if (m_closed) {
        m_fileCheck->stop();
        return;
    }
    // setState() can lead to a new list replacing m_downloads, so the loop walks its own copy.
    const QList<DownloadRef> snapshot = m_downloads;
    for (const DownloadRef &d : snapshot) {
        if (d->state() != int(DownloadState::didDownload))
            continue;
        // As failed, the song is offered for download again, and addDownload() can put it back in
        // line.
        if (!fileExists(getDownloadPath(d->path(), d->ids(), d->id())))
            setState(d, DownloadState::failed);
    }
}
