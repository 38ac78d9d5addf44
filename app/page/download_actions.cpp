/*
 * Turns a row's state into menu keys, and a chosen key into calls on the download service, the
 * play queue or the file opener. menuEntries() gives the menu its texts with their keys; trigger()
 * takes a key and a song id back and looks the record up again before acting. Deleting runs as a
 * coroutine: a pause, a dialog, then the removal, with a toast when the file could not be deleted.
 */
#include "page/download_actions.h"

#include "menksoft/app_strings.h"
#include "service/download_service.h"
#include "util/get_util.h"
#include "util/toast_util.h"
#include "service/play_service.h"
#include "platform/url_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include "component/window_controls.h"
#include "util/owned_sleep.h"

DownloadActions::DownloadActions(DownloadService *downloads, std::function<PlayService *()> play, GetUtil *dialogs,
                                 ToastUtil *toasts, UrlOpener *opener, QObject *parent)
    : QObject(parent), m_downloads(downloads), m_play(std::move(play)), m_dialogs(dialogs), m_toasts(toasts),
      m_opener(opener)
{
}

DownloadService *DownloadActions::service() const
{
    return m_downloads;
}

// A failed row that is not current gives listen, listen_next, download_again and delete; a current
// row still downloading gives just cancel_download. The keys must match those compared in
// trigger(), and they also name the texts for Strings::get().
QStringList DownloadActions::menuKeys(DownloadState state, bool isCurrent, bool mac)
{
    QStringList keys;
    if (!isCurrent)
        keys << QStringLiteral("listen") << QStringLiteral("listen_next");
    if (state == DownloadState::didDownload)
        keys << (mac ? QStringLiteral("open_in_finder") : QStringLiteral("open_in_file_explorer"));
    if (state == DownloadState::willDownload || state == DownloadState::downloading)
        keys << QStringLiteral("cancel_download");
    if (state == DownloadState::failed)
        keys << QStringLiteral("download_again");
    if (state == DownloadState::didDownload || state == DownloadState::failed)
        keys << QStringLiteral("delete");
    return keys;
}

QVariantList DownloadActions::menuEntries(int state, bool isCurrent) const
{
    QVariantList entries;
    for (const QString &key : menuKeys(DownloadState(state), isCurrent, WindowControls::isMac()))
        entries << QVariantMap{{QStringLiteral("text"), Strings::get(key)}, {QStringLiteral("key"), key}};
    return entries;
}

// Returns a copy, since the service's list can be replaced while the caller still uses the record.
std::optional<DownloadDo> DownloadActions::find(const QString &songId) const
{
    for (const DownloadRef &d : service()->downloads()) {
        if (d->id() == songId)
            return *d;
    }
    return std::nullopt;
}

void DownloadActions::trigger(const QString &key, const QString &songId)
{
    // The row may have gone since the menu was opened; the key then does nothing.
    const std::optional<DownloadDo> row = find(songId);
    if (!row)
        return;
    if (key == QLatin1String("listen")) {
        m_play()->play(row->toSongDetail());
    } else if (key == QLatin1String("listen_next")) {
        m_play()->insert(row->toSongDetail());
    } else if (key == QLatin1String("open_in_finder") || key == QLatin1String("open_in_file_explorer")) {
        if (const auto path = service()->getDownloadPath(row->path(), row->ids(), row->id()))
            openFolder(QFileInfo(*path).absolutePath());
    } else if (key == QLatin1String("cancel_download")) {
        service()->cancelDownload(songId);
    } else if (key == QLatin1String("download_again")) {
        service()->addDownload(songId);
    } else if (key == QLatin1String("delete")) {
        confirmDelete(songId);
    }
}

void DownloadActions::playAll(const QString &songId)
{
    // Records of every state go into the queue, waiting and failed ones included, in the order of
    // the service's list.
    QList<SongBo> songs;
    for (const DownloadRef &d : service()->downloads())
        songs << d->toSongDetail();
    m_play()->setList(songs, songId);
}

bool DownloadActions::openDownloadFolder()
{
    // The two "t" values only fill the arguments: the file name made from them is cut off again
    // and just its folder is used.
    const auto path = service()->getDownloadPath(QStringLiteral("t"), QStringLiteral("t"));
    return path && openFolder(QFileInfo(*path).absolutePath());
}

bool DownloadActions::openFolder(const QString &folder)
{
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return false;
    UrlOpener *opener = m_opener;
    if (!opener)
        return false;
    // The file manager, not a browser: only our own folder may be opened this way.
    opener->allowFolder(folder);
    return opener->open(QUrl::fromLocalFile(folder));
}

QCoro::Task<> DownloadActions::confirmDelete(QString songId)
{
    QPointer<DownloadActions> self(this);
    co_await sleepWithin(this, std::chrono::milliseconds(deleteDialogDelayMs));
    // The object may be destroyed during the pause, and the members used below with it.
    if (!self)
        co_return;
    // "confirm" stands in the outlined place and "cancel" in the filled one.
    DialogOptions o;
    // The roles are crossed on purpose: the button wired to onConfirm reads "cancel" and closes
    // plainly, the one wired to onCancel reads "confirm" and closes with yes. Swapping just the
    // texts or just the handlers would delete on "cancel".
    o.onConfirm = m_dialogs->close();
    o.textConfirm = Strings::get(QStringLiteral("cancel"));
    o.onCancel = m_dialogs->closeWithYes();
    o.textCancel = Strings::get(QStringLiteral("confirm"));
    const QVariant result = co_await m_dialogs->defaultMongolDialog(
        Strings::get(QStringLiteral("delete_download_song_warning")), o);
    // Anything but a true bool counts as no, so a dialog closed without an answer deletes nothing.
    if (result.typeId() != QMetaType::Bool || !result.toBool())
        co_return;
    const bool removed = co_await service()->removeDownload(songId);
    // removeDownload() also answers true when it finds no record, so the toast appears only when
    // the file itself could not be deleted.
    if (self && !removed)
        m_toasts->show(Strings::get(QStringLiteral("cannot_delete")));
}
