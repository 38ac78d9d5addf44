/*
 * Downloads an update's installer into the downloads folder and reports how that ended. The first
 * reload starts download(), which picks a free file name, transfers to a temporary file, renames
 * it and opens it only if verified() accepts it. While the controller lives, each way out of
 * download() emits finished once, with fail() handling the unsuccessful ones. The static helpers
 * decide what an address leads to and where its file goes.
 */
#include "controller/update_controller.h"

#include "api/base_api_provider.h"
#include "menksoft/app_strings.h"
#include "platform/path_provider.h"
#include "platform/url_opener.h"
#include "service/file_downloader.h"
#include "util/toast_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUrl>

Q_LOGGING_CATEGORY(lcUpdate, "varuno.update")

namespace {
// A stalled installer transfer counts as failed after this long.
constexpr int stallTimeoutMs = 30000;
}

UpdateController::UpdateController(QString address, Collaborators with, QObject *parent)
    : BaseController(parent), m_with(with), m_address(std::move(address))
{
}

QCoro::Task<> UpdateController::onReload()
{
    // One download per controller, whatever reloads it.
    if (!m_started) {
        // Set before the call, since the coroutine runs at once up to its first wait and may
        // already fail there. It is not reset, so a reload does not retry. The task is not
        // awaited: the reload ends while the transfer goes on.
        m_started = true;
        download();
    }
    co_return;
}

void UpdateController::setProgress(double progress)
{
    // qFuzzyCompare compares relative to the values and is of no use near 0; adding 1 to both
    // sides makes the start of the range comparable.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

QStringList UpdateController::ownInstallerKinds()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral(".exe")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral(".dmg")};
#else
    // With no kinds of its own, such a system has target() send both ".exe" and ".dmg" to the
    // official page.
    return {};
#endif
}

UpdateController::Target UpdateController::target(const QString &address, const QStringList &ownKinds,
                                                  const QString &officialPage)
{
    const auto endsWithAny = [&address](const QStringList &kinds) {
        return std::any_of(kinds.begin(), kinds.end(),
                           [&address](const QString &k) { return address.endsWith(k, Qt::CaseInsensitive); });
    };
    // Must come before the next test, which matches this system's kind too. On Windows "app.exe"
    // is downloaded, while "app.dmg" leads to the official page.
    if (endsWithAny(ownKinds))
        return {address, true};
    if (endsWithAny({QStringLiteral(".exe"), QStringLiteral(".dmg")}))
        return {officialPage, false};
    return {address, false};
}

std::optional<QString> UpdateController::installerPath(const QString &address, const QString &folder)
{
    // "files/app.exe" gives "app.exe" and a trailing slash gives an empty name. Without a slash
    // lastIndexOf returns -1, so the whole address is the name.
    QString name = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)))
        return std::nullopt;
    const QString base = QDir::cleanPath(folder);
    QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // The "x" is a dummy file name: both sides then yield a parent folder in the same form, and
    // they differ if the name led elsewhere.
    if (QFileInfo(path).absolutePath() != QFileInfo(base + QLatin1String("/x")).absolutePath())
        return std::nullopt;
    const QFileInfo info(path);
    // The temporary name must be free as well, since the transfer writes there first. If "app.exe"
    // is taken, "app (1).exe" is tried, then "app (2).exe"; info stays on the first name, so the
    // numbers do not pile up.
    for (int n = 1; QFileInfo::exists(path) || QFileInfo::exists(path + QLatin1String("temp")); ++n) {
        const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        const QString stem = suffix.isEmpty() ? info.fileName() : info.fileName().chopped(suffix.size());
        path = base + QLatin1Char('/') + QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
    }
    return path;
}

bool UpdateController::verified(const QString &)
{
    return false;
}

QCoro::Task<> UpdateController::download()
{
    QPointer<UpdateController> self(this);
    QString folder;
    if (m_with.paths)
        folder = m_with.paths->downloadsDir();
    else
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The location is empty when the system knows none; mkpath also succeeds for a folder that
    // already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qCWarning(lcUpdate) << "no downloads folder for the installer";
        fail();
        co_return;
    }
    const std::optional<QString> path = installerPath(m_address, folder);
    if (!path) {
        qCWarning(lcUpdate) << "the installer address names no usable file:" << m_address;
        fail();
        co_return;
    }
    const QUrl url(m_address);
    if (!UrlOpener::isWebAddress(url)) {
        qCWarning(lcUpdate) << "the installer address is not a web address:" << m_address;
        fail();
        co_return;
    }
    // The same ending that installerPath() tested. The final name appears only once the transfer
    // is complete.
    const QString temp = *path + QLatin1String("temp");
    // Guarded because the transfer may outlive the controller. Without a known total the progress
    // stays as it is; 25 of 100 bytes give 0.25.
    auto onProgress = [self](qint64 received, qint64 total) {
        if (self && total > 0)
            self->setProgress(double(received) / double(total));
    };
    const FileDownloader::Outcome outcome = co_await FileDownloader::download(m_with.network, url, temp, onProgress,
                                                                              stallTimeoutMs);
    if (!self)
        co_return;
    bool opened = false;
    // The order matters: a completed transfer can still carry an error page, so the status is
    // checked before the file gets its final name. QFile::rename does not overwrite, so a file
    // that has appeared there since makes this fail.
    if (outcome.kind == FileDownloader::Outcome::Completed && outcome.status == 200 && QFile::rename(temp, *path)) {
        if (verified(*path)) {
            // Without an opener the file stays in the folder and the run counts as failed.
            if (m_with.opener)
                opened = m_with.opener->open(QUrl::fromLocalFile(*path));
        } else {
            qCWarning(lcUpdate) << "the installer's publisher could not be verified; not opened:" << *path;
        }
    } else {
        qCWarning(lcUpdate) << "the installer download failed:" << outcome.status << outcome.message;
    }
    if (!opened) {
        fail();
        co_return;
    }
    Q_EMIT finished(true);
}

void UpdateController::fail()
{
    // Set before the signal, so that a handler of finished already sees failed() as true.
    m_failed = true;
    m_with.toasts->show(Strings::get(QStringLiteral("failed")));
    Q_EMIT finished(false);
}
