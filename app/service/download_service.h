#pragma once

#include "service/download_state.h"
#include "service/file_downloader.h"
#include "db/object_db.h"
#include "model/download_list_model.h"
#include "bo/song_bo.h"

#include <QObject>
#include <functional>
#include <QSet>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <qcorotask.h>

class ApiNetwork;
class SongProvider;

// The user's downloaded songs: records in the object database, files in Music/Varuno,
// fetched one at a time, newest request first.
class DownloadService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(RecordListModelBase *downloads READ downloadsModel CONSTANT)
    Q_PROPERTY(QString downloadingId READ downloadingId NOTIFY downloadingIdChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
public:
    struct Options
    {
        // The user's downloads folder (its parent holds Music/Varuno); empty for none.
        QString downloadsDir;
        // How long a transfer may stall before it counts as failed; and the file check period.
        int stallTimeoutMs = 30000;
        int fileCheckIntervalMs = 5000;
        // Deletes a downloaded file; unset for QFile::remove.
        std::function<bool(const QString &)> removeFile;
    };
    DownloadService(ObjectDb *db, SongProvider *songApi, ApiNetwork *network, Options options,
                    QObject *parent = nullptr);
    ~DownloadService() override;

    // "<home>/Music/Varuno/<ids>-<file name>", or none without a downloads folder. Names
    // from the server never leave that folder: separators become "_".
    std::optional<QString> getDownloadPath(const QString &address, const QString &ids,
                                           const QString &songId = {}) const;
    QString downloadsDir() const { return m_options.downloadsDir; }
    static constexpr const char *tempSuffix = "temp";
    // Where a transfer is written before it replaces the song's file: named for this process,
    // so two running programs never write into one file.
    static QString tempPathOf(const QString &path);
    // Removes the transfers of the song's file left by programs that ended mid-way.
    static void removeStaleTemps(const QString &path);

    QCoro::Task<> addDownload(QString songId);
    // False when the song's file could not be deleted: its record is kept, so the file is
    // neither lost track of nor left behind.
    QCoro::Task<bool> removeDownload(QString songId);
    Q_INVOKABLE bool isDownload(const QString &songId) const;
    // Calls off a download that waits or runs: its record and partial file go. False when the
    // song is not waiting or downloading, or its record could not be removed.
    bool cancelDownload(const QString &songId);
    QCoro::Task<std::optional<SongDetailBo>> downloadDetail(QString songId);

    const QList<DownloadRef> &downloads() const { return m_downloads; }
    DownloadListModel *downloadsModel() const { return m_model; }
    QString downloadingId() const { return m_downloadingId; }
    double progress() const { return m_progress; }
    int retryCount() const { return m_retryCount; }
    bool running() const { return m_running; }

    void onInit();
    void onClose();

Q_SIGNALS:
    // The disk refused a download's file (full, read-only); the system's reason is given.
    void fileRefused(const QString &reason);
    void downloadsChanged();
    void downloadingIdChanged();
    void progressChanged();
    void loopFinished();

private:
    void setDownloadingId(const QString &id);
    void setProgress(double progress);
    bool setState(const DownloadRef &d, DownloadState state);
    void recoverInterrupted();
    QCoro::Task<> performDownloadIfNeed();
    QCoro::Task<> downloadOne(DownloadRef d);
    void checkFileDownload();
    ObjectDb *m_db;
    SongProvider *m_songApi;
    ApiNetwork *m_network;
    Options m_options;
    DownloadListModel *m_model;
    QList<DownloadRef> m_downloads;
    QString m_downloadingId;
    double m_progress = 0;
    int m_retryCount = 0;
    bool m_running = false;
    bool m_closed = false;
    // Songs whose state the database refused this run: shown as failed, not tried again
    // until the next start, so one refused write does not stop the others.
    QSet<QString> m_refused;
    QList<DownloadDo> rows() const;
    QPointer<DownloadsSubscription> m_subscription;
    std::shared_ptr<FileDownloader::Stop> m_stop;
    // A timer of the service's own, not a sleeping loop: a loop asleep when the service
    // goes would never wake to end.
    QTimer *m_fileCheck = nullptr;
};
