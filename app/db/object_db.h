#pragma once

#include "do/download_do.h"
#include "do/playing_do.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

using DownloadRef = std::shared_ptr<DownloadDo>;
class PlayingWriter;

// The live result of all downloads, newest first: emits the complete list once after
// subscribing and again after every committed write that touched downloads.
class DownloadsSubscription : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed(const QList<DownloadRef> &downloads);
};

// The local object database: downloads and the play queue in one SQLite file.
class ObjectDb : public QObject
{
    Q_OBJECT
public:
    static constexpr int schemaVersion = 1;
    explicit ObjectDb(QObject *parent = nullptr);
    ~ObjectDb() override;

    // Opens (creating when absent) the database in the application-support folder, or at
    // the given path. Refuses a file written by a newer version. Returns false with error().
    bool open(const QString &path = {});
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    // The last open failed because the file is not a readable database of this program
    // (damaged, cut short, or tables of other columns), as opposed to a newer one or no access.
    bool damaged() const { return m_damaged; }
    // Moves the file (and its journal) aside under a new name, kept, never deleted; returns
    // that name, or empty when it could not be moved.
    QString moveAside();
    QString filePath() const { return m_path; }
    // Closes the file; open() closes what was open first.
    void close();

    // All-or-nothing: commits when the block returns true and every write in it worked.
    // A write the file refused (not open, read-only, full, newer) also emits writeFailed.
    bool write(const std::function<bool()> &block);
    template<typename T>
    std::optional<T> writeValue(const std::function<std::optional<T>()> &block)
    {
        std::optional<T> out;
        write([&] {
            out = block();
            return out.has_value();
        });
        return out;
    }
    bool inWrite() const { return m_inWrite; }

    // Downloads. The writes must run inside write().
    bool addDownload(const DownloadDo &download);
    bool deleteDownload(const QString &id);
    bool setDownloadState(const DownloadRef &download, int state);
    bool setDownloadPath(const DownloadRef &download, const QString &path);
    QList<DownloadRef> findDownloads(const QString &id);
    QList<DownloadRef> downloadsNewestFirst();
    // Starts a live result; the first event arrives after the call returns.
    DownloadsSubscription *subscribeDownloads(QObject *owner);

    // The play queue. Reads see every list given to replacePlayingAside first.
    QList<PlayingDo> allPlaying();
    bool addPlaying(const QList<PlayingDo> &songs);
    bool deleteAllPlaying();
    // Replaces the stored queue on a thread and a connection of its own, so that a long queue
    // does not hold the window: the newest list given wins, lists given meanwhile are skipped.
    // rows runs on that thread. A refused write emits writeFailed here.
    void replacePlayingAside(std::function<QList<PlayingDo>()> rows);
    // Returns once every list given so far is written or refused.
    void waitForPlayingAside();

Q_SIGNALS:
    // Nothing of a write was kept because the file could not take it.
    void writeFailed(const QString &why);

private:
    friend class PlayingWriter;
    // Why the open file cannot be used as this program's database; empty when it can.
    QString whyUnusable();
    bool exec(const QString &sql);
    bool fail(const QString &what);
    DownloadRef managed(const DownloadDo &row);
    void scheduleDownloadsEvent();
    void emitDownloads();

    void stopPlayingWriter();

    QSqlDatabase m_db;
    std::unique_ptr<PlayingWriter> m_playingWriter;
    QString m_path;
    QString m_error;
    bool m_open = false;
    bool m_damaged = false;
    bool m_inWrite = false;
    bool m_writeFailed = false;
    bool m_downloadsTouched = false;
    bool m_eventScheduled = false;
    QList<std::function<void()>> m_onCommit;
    QHash<QString, std::weak_ptr<DownloadDo>> m_live;
    QList<QPointer<DownloadsSubscription>> m_subscriptions;
};
