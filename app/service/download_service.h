#pragma once

#include "service/download_state.h"
#include "db/object_db.h"
#include "model/download_list_model.h"
#include "bo/song_bo.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class SongProvider;
class QQmlEngine;
class QJSEngine;

// The user's downloaded songs: records in the object database, files in Music/Varuno,
// fetched one at a time, newest request first.
class DownloadService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(RecordListModelBase *downloads READ downloadsModel CONSTANT)
    Q_PROPERTY(QString downloadingId READ downloadingId NOTIFY downloadingIdChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
public:
    explicit DownloadService(ObjectDb *db, QObject *parent = nullptr);
    ~DownloadService() override;

    static DownloadService *create(QQmlEngine *, QJSEngine *);

    // "<home>/Music/Varuno/<ids>-<file name>", or none without a downloads folder. Names
    // from the server never leave that folder: separators become "_".
    static std::optional<QString> getDownloadPath(const QString &address, const QString &ids, const QString &songId = {});
    static constexpr const char *tempSuffix = "temp";

    QCoro::Task<> addDownload(QString songId);
    QCoro::Task<> removeDownload(QString songId);
    Q_INVOKABLE bool isDownload(const QString &songId) const;
    QCoro::Task<std::optional<SongDetailBo>> downloadDetail(QString songId);

    const QList<DownloadRef> &downloads() const { return m_downloads; }
    DownloadListModel *downloadsModel() const { return m_model; }
    QString downloadingId() const { return m_downloadingId; }
    double progress() const { return m_progress; }
    int retryCount() const { return m_retryCount; }
    bool running() const { return m_running; }

    void onInit();
    void onClose();

    // How long a transfer may stall before it counts as failed; and the file check period.
    static void setStallTimeoutMs(int ms);
    static void setFileCheckIntervalMs(int ms);

Q_SIGNALS:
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
    SongProvider *songs();

    ObjectDb *m_db;
    DownloadListModel *m_model;
    QList<DownloadRef> m_downloads;
    QString m_downloadingId;
    double m_progress = 0;
    int m_retryCount = 0;
    bool m_running = false;
    bool m_closed = false;
    QPointer<DownloadsSubscription> m_subscription;
    // A timer of the service's own, not a sleeping loop: a loop asleep when the service
    // goes would never wake to end.
    QTimer *m_fileCheck = nullptr;
};
