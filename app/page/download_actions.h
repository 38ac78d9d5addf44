#pragma once

#include "service/download_state.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qcorotask.h>

class DownloadDo;
class DownloadService;
class GetUtil;
class ToastUtil;
class PlayService;
class UrlOpener;

// What the downloads screen does with its rows: the menu by state, playing the downloads as
// the queue, revealing files and the folder, and deleting after the user confirms.
class DownloadActions : public QObject
{
    Q_OBJECT
public:
    // play gives the play queue service, made on its first use; the opener may be missing.
    DownloadActions(DownloadService *downloads, std::function<PlayService *()> play, GetUtil *dialogs,
                    ToastUtil *toasts, UrlOpener *opener, QObject *parent = nullptr);

    // The menu's keys, in order, for a row in that state; the current song is not offered
    // to be played again.
    static QStringList menuKeys(DownloadState state, bool isCurrent, bool mac);
    // The same as {text, key} entries for the menu.
    Q_INVOKABLE QVariantList menuEntries(int state, bool isCurrent) const;
    Q_INVOKABLE void trigger(const QString &key, const QString &songId);

    // The downloads become the queue and the row's song plays.
    Q_INVOKABLE void playAll(const QString &songId);
    // Creates the download folder when needed and opens it in the file manager.
    Q_INVOKABLE bool openDownloadFolder();

    // The pause that lets the menu close before the delete dialog opens.
    static constexpr int deleteDialogDelayMs = 300;
    QCoro::Task<> confirmDelete(QString songId);

private:
    DownloadService *service() const;
    std::optional<DownloadDo> find(const QString &songId) const;
    bool openFolder(const QString &folder);
    DownloadService *m_downloads;
    std::function<PlayService *()> m_play;
    GetUtil *m_dialogs;
    ToastUtil *m_toasts;
    UrlOpener *m_opener;
};
