/*
 * Declares the album calls as coroutines on top of BaseApiProvider, which does the sending, the
 * sign-in gate and the error notices. Arguments are taken by value because a call outlives the
 * expression that started it.
 */
#pragma once

#include "bo/album_detail_bo.h"
#include "api/base_api_provider.h"
#include "bo/me_album_bo.h"

class AlbumProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    // Overrides the base's answer of false; a new call that needs a signed-in user must have its
    // path added to the list in this method.
    bool needForceLogin(const QString &path) const override;

    // The album of liked songs.
    static inline const QString likedAlbumId = QStringLiteral("2");

    QCoro::Task<std::optional<AlbumDetailBo>> album(QString id);
    QCoro::Task<std::optional<QList<AlbumBo>>> albumsGroup(QString groupId);
    QCoro::Task<std::optional<QString>> favorite(QString albumId);
    QCoro::Task<std::optional<QString>> unFavorite(QString albumId);
    QCoro::Task<std::optional<QList<AlbumBo>>> createdAlbum();
    QCoro::Task<std::optional<QList<MeAlbumBo>>> userAlbum();
    QCoro::Task<std::optional<QString>> addAlbum(QString name);
    QCoro::Task<std::optional<QString>> deleteCreated(QString albumId);
    QCoro::Task<std::optional<QString>> addMusic(QString songId, QString albumId);
    QCoro::Task<std::optional<QString>> likeMusic(QString songId);
    QCoro::Task<std::optional<QString>> unlikeMusic(QString songId);
    QCoro::Task<std::optional<QString>> removeMusic(QString songId, QString albumIds);
};
