#include "page/download_actions.h"

#include "main/app_strings.h"
#include "service/download_service.h"
#include "util/get_util.h"
#include "service/play_service.h"
#include "platform/plugin_registry.h"
#include "main/services.h"
#include "platform/url_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include "component/window_controls.h"
#include "util/owned_sleep.h"

DownloadActions::DownloadActions(Services *services, QObject *parent) : QObject(parent), m_services(services) {}

DownloadActions *DownloadActions::create(QQmlEngine *engine, QJSEngine *)
{
    // One per engine, made from that engine's services and deleted with it.
    return new DownloadActions(Services::of(engine));
}

DownloadService *DownloadActions::service() const
{
    return m_services->downloads();
}

QStringList DownloadActions::menuKeys(DownloadState state, bool isCurrent, bool mac)
{
    QStringList keys;
    if (!isCurrent)
        keys << QStringLiteral("listen") << QStringLiteral("listen_next");
    if (state == DownloadState::didDownload)
        keys << (mac ? QStringLiteral("open_in_finder") : QStringLiteral("open_in_file_explorer"));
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
    const std::optional<DownloadDo> row = find(songId);
    if (!row)
        return;
    if (key == QLatin1String("listen")) {
        m_services->play()->play(row->toSongDetail());
    } else if (key == QLatin1String("listen_next")) {
        m_services->play()->insert(row->toSongDetail());
    } else if (key == QLatin1String("open_in_finder") || key == QLatin1String("open_in_file_explorer")) {
        if (const auto path = DownloadService::getDownloadPath(row->path(), row->ids(), row->id()))
            openFolder(QFileInfo(*path).absolutePath());
    } else if (key == QLatin1String("download_again")) {
        service()->addDownload(songId);
    } else if (key == QLatin1String("delete")) {
        confirmDelete(songId);
    }
}

void DownloadActions::playAll(const QString &songId)
{
    QList<SongBo> songs;
    for (const DownloadRef &d : service()->downloads())
        songs << d->toSongDetail();
    m_services->play()->setList(songs, songId);
}

bool DownloadActions::openDownloadFolder()
{
    const auto path = DownloadService::getDownloadPath(QStringLiteral("t"), QStringLiteral("t"));
    return path && openFolder(QFileInfo(*path).absolutePath());
}

bool DownloadActions::openFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    auto *opener = PluginRegistry::get<UrlOpener>(QString::fromLatin1(PluginName::urlOpener));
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
    if (!self)
        co_return;
    // "confirm" stands in the outlined place and "cancel" in the filled one.
    DialogOptions o;
    o.onConfirm = GetUtil::close();
    o.textConfirm = Strings::get(QStringLiteral("cancel"));
    o.onCancel = GetUtil::closeWithYes();
    o.textCancel = Strings::get(QStringLiteral("confirm"));
    const QVariant result =
        co_await GetUtil::defaultMongolDialog(Strings::get(QStringLiteral("delete_download_song_warning")), o);
    if (result.typeId() == QMetaType::Bool && result.toBool())
        co_await service()->removeDownload(songId);
}
