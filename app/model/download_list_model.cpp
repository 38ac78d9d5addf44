/*
 * Keeps one song id and one progress value beside the records and answers the progress role from
 * them, so an update touches at most two rows.
 */
#include "model/download_list_model.h"

DownloadListModel::DownloadListModel(QObject *parent)
    : RecordListModel<DownloadDo>([](const DownloadDo &d) { return d.id(); }, parent)
{
}

void DownloadListModel::setProgress(const QString &songId, double progress)
{
    // qFuzzyCompare is relative and useless near 0, hence the shift by 1.
    if (songId == m_songId && qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    const QString before = m_songId;
    m_songId = songId;
    m_progress = progress;
    // The row that loses the progress must be redrawn too, as it now reads 0.
    if (!before.isEmpty() && before != songId) {
        if (const int row = indexOf(before); row >= 0)
            touch(row, {progressRole()});
    }
    if (!songId.isEmpty()) {
        if (const int row = indexOf(songId); row >= 0)
            touch(row, {progressRole()});
    }
}

QHash<int, QByteArray> DownloadListModel::extraRoleNames() const
{
    return {{progressRole(), QByteArrayLiteral("progress")}};
}

QVariant DownloadListModel::extraData(int row, int role) const
{
    if (role != progressRole())
        return {};
    return keyAt(row) == m_songId ? m_progress : 0.0;
}
