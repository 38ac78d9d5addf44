#pragma once

#include "api/base_api_provider.h"
#include "bo/song_bo.h"

class SongProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    bool needForceLogin(const QString &path) const override;

    // Failures of these two are not shown: the caller retries or ignores them.
    QCoro::Task<std::optional<SongDetailBo>> detail(QString id);
    QCoro::Task<std::optional<bool>> isLike(QString songId);

    QCoro::Task<std::optional<SongDetailBo>> download(QString id);
    QCoro::Task<std::optional<QString>> share(QString songId);
    QCoro::Task<std::optional<QList<SongBo>>> newSongs();
};
