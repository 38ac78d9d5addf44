/*
 * Builds the album calls of the service. Apart from likeMusic, which goes through addMusic, each
 * coroutine pairs a path with the caller's own fields and a converter, then hands them to
 * postModel. The path does more than address the call: BaseApiProvider and AnswerStore compare the
 * same text to choose the sign-in gate, the size limit and whether the answer is kept on disk. A
 * path changed here must therefore be changed in those lists too.
 */
#include "api/album_provider.h"

#include "bo/json_reader.h"

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

bool AlbumProvider::needForceLogin(const QString &path) const
{
    // BaseApiProvider::send asks this before it sends anything. For a listed path and a user who
    // is not signed in, it shows the sign-in first and gives the call up if that does not end in a
    // login. The match is exact, so "/PAlbum/getUserAlbum" and "/Palbum/getAlbumList" must keep
    // their different capitals.
    static const QStringList paths{QStringLiteral("/Palbum/addAlbum"),     QStringLiteral("/Palbum/removeLikeAlbum"),
                                   QStringLiteral("/Palbum/addmusic"),     QStringLiteral("/Palbum/deleteAlbumMusic"),
                                   QStringLiteral("/PAlbum/getUserAlbum"), QStringLiteral("/Palbum/getAlbumList")};
    return paths.contains(path, Qt::CaseSensitive);
}

// The id is taken by value, as in the other coroutines here, so that it lives in the coroutine's
// frame while the call is suspended. This path is one of the song lists in answerLimit, so the
// answer is bounded by maxSongListBytes instead of maxAnswerBytes.
QCoro::Task<std::optional<AlbumDetailBo>> AlbumProvider::album(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    Converter<AlbumDetailBo> converter = whole<AlbumDetailBo>();
    const QString path = QStringLiteral("/PcAlbumSong/getSongList");
    co_return co_await postModel<AlbumDetailBo>(std::move(converter), path, body);
}

// The answer is kept under the path and the group id, without the user, so each group has its own
// kept list and signed-in users share it.
QCoro::Task<std::optional<QList<AlbumBo>>> AlbumProvider::albumsGroup(QString groupId)
{
    RequestBody body{{QStringLiteral("groupid"), groupId}};
    Converter<QList<AlbumBo>> converter = &BaseApiProvider::listOf<AlbumBo>;
    const QString path = QStringLiteral("/Pcalbumsong/albumlist");
    co_return co_await postModel<QList<AlbumBo>>(std::move(converter), path, body);
}

// The emptyText converter ignores the answer's fields and gives an empty string, so the text
// itself tells a caller nothing about success.
QCoro::Task<std::optional<QString>> AlbumProvider::favorite(QString albumId)
{
    RequestBody body{{QStringLiteral("albumid"), albumId}};
    Converter<QString> converter = emptyText();
    const QString path = QStringLiteral("/palbum/favoriteAlbum");
    co_return co_await postModel<QString>(std::move(converter), path, body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::unFavorite(QString albumId)
{
    RequestBody body{{QStringLiteral("albumid"), albumId}};
    Converter<QString> converter = emptyText();
    const QString path = QStringLiteral("/palbum/deleteFavoriteAlbum");
    co_return co_await postModel<QString>(std::move(converter), path, body);
}

// No fields of its own are sent: the user is known from the token and userid that send adds.
// AnswerStore treats this path as personal, so the user id becomes part of the kept answer's key.
QCoro::Task<std::optional<QList<AlbumBo>>> AlbumProvider::createdAlbum()
{
    Converter<QList<AlbumBo>> converter = &BaseApiProvider::listOf<AlbumBo>;
    const QString path = QStringLiteral("/Palbum/getAlbumList");
    co_return co_await postModel<QList<AlbumBo>>(std::move(converter), path);
}

QCoro::Task<std::optional<QList<MeAlbumBo>>> AlbumProvider::userAlbum()
{
    Converter<QList<MeAlbumBo>> converter = &BaseApiProvider::listOf<MeAlbumBo>;
    const QString path = QStringLiteral("/PAlbum/getUserAlbum");
    co_return co_await postModel<QList<MeAlbumBo>>(std::move(converter), path);
}

QCoro::Task<std::optional<QString>> AlbumProvider::addAlbum(QString name)
{
    RequestBody body{{QStringLiteral("name"), name}};
    // Unlike the other changing calls, this one gives back a value from the answer, the text of
    // "num". The converter reports ok whatever it finds there, so a missing "num" is not turned
    // into an error at this point.
    auto converter = [](const QJsonObject &o) {
        const QJsonValue num = o.value(QStringLiteral("num"));
        return Result<QString>::ok(JsonReader::textOf(num));
    };
    Converter<QString> convert = converter;
    const QString path = QStringLiteral("/Palbum/addAlbum");
    co_return co_await postModel<QString>(std::move(convert), path, body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::deleteCreated(QString albumId)
{
    RequestBody body{{QStringLiteral("albumid"), albumId}};
    Converter<QString> converter = emptyText();
    const QString path = QStringLiteral("/palbum/deleteAlbum");
    co_return co_await postModel<QString>(std::move(converter), path, body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::addMusic(QString songId, QString albumId)
{
    RequestBody body;
    body.set(QStringLiteral("songid"), songId);
    body.set(QStringLiteral("albumid"), albumId);
    Converter<QString> converter = emptyText();
    const QString path = QStringLiteral("/Palbum/addmusic");
    co_return co_await postModel<QString>(std::move(converter), path, body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::likeMusic(QString songId)
{
    // Liking is adding to a fixed album: for song "7" the body holds songid "7" and albumid "2",
    // and the call passes addMusic's sign-in gate.
    co_return co_await addMusic(std::move(songId), likedAlbumId);
}

QCoro::Task<std::optional<QString>> AlbumProvider::unlikeMusic(QString songId)
{
    // Removing a like has its own path and names no album, so likedAlbumId plays no part here.
    RequestBody body{{QStringLiteral("songid"), songId}};
    Converter<QString> converter = emptyText();
    const QString path = QStringLiteral("/Palbum/removeLikeAlbum");
    co_return co_await postModel<QString>(std::move(converter), path, body);
}

QCoro::Task<std::optional<QString>> AlbumProvider::removeMusic(QString songId, QString albumIds)
{
    RequestBody body;
    body.set(QStringLiteral("songid"), songId);
    // The ids go out as one string under the singular field name, exactly as the caller wrote
    // them.
    body.set(QStringLiteral("albumid"), albumIds);
    Converter<QString> converter = emptyText();
    const QString path = QStringLiteral("/Palbum/deleteAlbumMusic");
    co_return co_await postModel<QString>(std::move(converter), path, body);
}
