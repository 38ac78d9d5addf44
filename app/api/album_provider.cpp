#include "album_provider.h"

#include "json_reader.h"

bool AlbumProvider::needForceLogin(const QString &path) const
{
    static const QStringList paths{QStringLiteral("/Palbum/addAlbum"),        QStringLiteral("/Palbum/removeLikeAlbum"),
                                   QStringLiteral("/Palbum/addmusic"),        QStringLiteral("/Palbum/deleteAlbumMusic"),
                                   QStringLiteral("/PAlbum/getUserAlbum"),    QStringLiteral("/Palbum/getAlbumList")};
    return paths.contains(path, Qt::CaseSensitive);
}

QCoro::Task<std::optional<AlbumDetailBo>> AlbumProvider::album(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    co_return co_await postModel<AlbumDetailBo>(whole<AlbumDetailBo>(), QStringLiteral("/PcAlbumSong/getSongList"), body);
}

QCoro::Task<std::optional<QList<AlbumBo>>> AlbumProvider::albumsGroup(QString groupId)
{
    RequestBody body{{QStringLiteral("groupid"), groupId}};
    co_return co_await postModel<QList<AlbumBo>>(&BaseApiProvider::listOf<AlbumBo>,
                                                 QStringLiteral("/Pcalbumsong/albumlist"), body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::favorite(QString albumId)
{
    RequestBody body{{QStringLiteral("albumid"), albumId}};
    co_return co_await postModel<QString>(emptyText(), QStringLiteral("/palbum/favoriteAlbum"), body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::unFavorite(QString albumId)
{
    RequestBody body{{QStringLiteral("albumid"), albumId}};
    co_return co_await postModel<QString>(emptyText(), QStringLiteral("/palbum/deleteFavoriteAlbum"), body);
}

QCoro::Task<std::optional<QList<AlbumBo>>> AlbumProvider::createdAlbum()
{
    co_return co_await postModel<QList<AlbumBo>>(&BaseApiProvider::listOf<AlbumBo>,
                                                 QStringLiteral("/Palbum/getAlbumList"));
}

QCoro::Task<std::optional<QList<MeAlbumBo>>> AlbumProvider::userAlbum()
{
    co_return co_await postModel<QList<MeAlbumBo>>(&BaseApiProvider::listOf<MeAlbumBo>,
                                                   QStringLiteral("/PAlbum/getUserAlbum"));
}

QCoro::Task<std::optional<QString>> AlbumProvider::addAlbum(QString name)
{
    RequestBody body{{QStringLiteral("name"), name}};
    auto converter = [](const QJsonObject &o) {
        const QJsonValue num = o.value(QStringLiteral("num"));
        return Result<QString>::ok(JsonReader::textOf(num));
    };
    co_return co_await postModel<QString>(converter, QStringLiteral("/Palbum/addAlbum"), body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::deleteCreated(QString albumId)
{
    RequestBody body{{QStringLiteral("albumid"), albumId}};
    co_return co_await postModel<QString>(emptyText(), QStringLiteral("/palbum/deleteAlbum"), body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::addMusic(QString songId, QString albumId)
{
    RequestBody body;
    body.set(QStringLiteral("songid"), songId);
    body.set(QStringLiteral("albumid"), albumId);
    co_return co_await postModel<QString>(emptyText(), QStringLiteral("/Palbum/addmusic"), body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::likeMusic(QString songId)
{
    co_return co_await addMusic(std::move(songId), likedAlbumId);
}

QCoro::Task<std::optional<QString>> AlbumProvider::unlikeMusic(QString songId)
{
    RequestBody body{{QStringLiteral("songid"), songId}};
    co_return co_await postModel<QString>(emptyText(), QStringLiteral("/Palbum/removeLikeAlbum"), body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::removeMusic(QString songId, QString albumIds)
{
    RequestBody body;
    body.set(QStringLiteral("songid"), songId);
    body.set(QStringLiteral("albumid"), albumIds);
    co_return co_await postModel<QString>(emptyText(), QStringLiteral("/Palbum/deleteAlbumMusic"), body);
}
