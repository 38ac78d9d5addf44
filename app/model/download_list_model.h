#pragma once

#include "do/download_do.h"
#include "model/record_list_model.h"

// The downloads as the downloads page shows them, newest first, with the running download's
// progress (0 to 1) as the "progress" role of its row.
class DownloadListModel : public RecordListModel<DownloadDo>
{
public:
    explicit DownloadListModel(QObject *parent = nullptr);

    int progressRole() const { return firstExtraRole(); }
    // Only the rows whose progress changes hear of it.
    void setProgress(const QString &songId, double progress);

protected:
    QHash<int, QByteArray> extraRoleNames() const override;
    QVariant extraData(int row, int role) const override;

private:
    QString m_songId;
    double m_progress = 0;
};
