#include "standin/account_api.h"

#include "standin/record_json.h"

#include <QJsonArray>

namespace {

// Compared with QString::size(), so it counts UTF-16 units; a name of exactly 100 is accepted.
constexpr qsizetype maxAlbumName = 100;

} // namespace

AccountApi::AccountApi(const Catalogue &catalogue, StateStore &store) : m_catalogue(catalogue), m_store(store)
{
}

// code is the envelope's result code, while message is a key under which the catalogue holds the
// text to show.
QJsonObject AccountApi::fail(const char *code, const char *message) const
{
    return Envelope::fail(QString::fromLatin1(code), m_catalogue.message(QString::fromLatin1(message)));
}

// An empty object means the path is not one of these, which lets the caller tell it from a failure
// envelope. Paths are compared exactly, including their mixed upper and lower case.
QJsonObject AccountApi::answer(const ApiCall &call) const
{
    const QString &path = call.path;
    // Handled ahead of the sign-in check because a signed-out caller gets a normal answer here,
    // not an error.
    if (path == u"/Palbum/isLikeMusic")
        return isLike(call);

    using Handler = QJsonObject (AccountApi::*)(const ApiCall &) const;
    static const QHash<QString, Handler> handlers{
        {"/download/getPath", &AccountApi::download},      {"/Palbum/getAlbumList", &AccountApi::createdAlbums},
        {"/PAlbum/getUserAlbum", &AccountApi::userAlbums}, {"/Palbum/addAlbum", &AccountApi::addAlbum},
        {"/palbum/deleteAlbum", &AccountApi::deleteAlbum}, {"/Palbum/addmusic", &AccountApi::addSong},
        {"/Palbum/removeLikeAlbum", &AccountApi::unlike},  {"/Palbum/deleteAlbumMusic", &AccountApi::removeSong},
        {"/Pcuser/getUserInfo", &AccountApi::userInfo},    {"/Pcuser/getMemberSong", &AccountApi::memberSongs},
        {"/Pcuser/getMemberList", &AccountApi::purchases},
    };
    // These two paths share one handler that takes an extra flag, so they do not fit the table's
    // signature.
    const bool favouriteOn = path == u"/palbum/favoriteAlbum";
    const bool favouriteOff = path == u"/palbum/deleteFavoriteAlbum";
    const auto handler = handlers.constFind(path);
    // Tested before the sign-in, so a signed-out caller of an unknown path gets the empty object
    // and not a request to sign in.
    if (handler == handlers.cend() && !favouriteOn && !favouriteOff)
        return {};
    // Past this point the handlers may rely on a user id that is not empty.
    if (call.userId.isEmpty())
        return fail(Envelope::signInCode, "signIn");
    if (favouriteOn || favouriteOff)
        return favourite(call, favouriteOn);
    return (this->**handler)(call);
}

QJsonObject AccountApi::isLike(const ApiCall &call) const
{
    const auto song = Envelope::text(call.body, "songid");
    if (!song)
        return fail(Envelope::badRequestCode, "badRequest");
    // The user id is tested first, so the store is not asked about an empty user; such a caller is
    // told "0".
    const bool liked = !call.userId.isEmpty() && m_store.isLiked(call.userId, *song);
    return Envelope::ok({{"isLike", liked ? "1" : "0"}});
}

QJsonObject AccountApi::download(const ApiCall &call) const
{
    const auto id = Envelope::text(call.body, "id");
    if (!id)
        return fail(Envelope::badRequestCode, "badRequest");
    const SongEntry *song = m_catalogue.song(*id);
    if (!song)
        return fail(Envelope::notFoundCode, "notFound");
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    // Only songs with vip equal to 1 need a membership. The check follows the lookup, so an
    // unknown id is reported as not found to members and others alike.
    if (song->vip == 1 && !json.isMember())
        return fail(Envelope::memberCode, "member");
    return Envelope::ok(json.songDetail(*song));
}

bool AccountApi::ownsAlbum(const QString &userId, const QString &albumId) const
{
    // The liked album has one fixed id for all users. The store calls pass the user id along with
    // it, so there is no owner to compare.
    if (albumId == QLatin1String(StateStore::likedAlbumId))
        return true;
    const auto album = m_store.personalAlbum(albumId);
    return album && album->userId == userId;
}

QJsonObject AccountApi::favourite(const ApiCall &call, bool on) const
{
    const auto album = Envelope::text(call.body, "albumid");
    if (!album)
        return fail(Envelope::badRequestCode, "badRequest");
    // The id may name a catalogue album or a personal one, and it must exist both for marking and
    // for unmarking.
    if (!m_catalogue.album(*album) && !m_store.personalAlbum(*album))
        return fail(Envelope::notFoundCode, "notFound");
    m_store.setFavourite(call.userId, *album, on);
    return Envelope::ok();
}

// Lists just the albums the store holds for the user; the liked album is added in userAlbums() and
// does not appear here.
QJsonObject AccountApi::createdAlbums(const ApiCall &call) const
{
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    QJsonArray list;
    for (const StateStore::PersonalAlbum &album : m_store.personalAlbums(call.userId))
        list.append(json.personalAlbum(album));
    return Envelope::ok({{"list", list}});
}

QJsonObject AccountApi::userAlbums(const ApiCall &call) const
{
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    // The liked album is put together on the spot, titled from the catalogue, and leads the list,
    // so even a user without albums of their own has one entry.
    QJsonArray created{json.personalAlbum(
        {QString::fromLatin1(StateStore::likedAlbumId), call.userId, m_catalogue.message("likedAlbum")})};
    for (const StateStore::PersonalAlbum &album : m_store.personalAlbums(call.userId))
        created.append(json.personalAlbum(album));
    QJsonArray marked;
    // A marked id is looked up in the catalogue first, then among the personal albums. An id found
    // in neither is left out of the answer.
    for (const QString &id : m_store.favourites(call.userId)) {
        if (const AlbumEntry *album = m_catalogue.album(id))
            marked.append(json.album(*album));
        else if (const auto personal = m_store.personalAlbum(id))
            marked.append(json.personalAlbum(*personal));
    }
    // Both groups are sent even when empty; type 0 is the created albums and type 1 the marked
    // ones.
    return Envelope::ok(
        {{"list",
          QJsonArray{
              QJsonObject{{"text", m_catalogue.message("createdGroup")}, {"type", 0}, {"list", created}},
              QJsonObject{{"text", m_catalogue.message("favouriteGroup")}, {"type", 1}, {"list", marked}},
          }}});
}

QJsonObject AccountApi::addAlbum(const ApiCall &call) const
{
    const auto name = Envelope::text(call.body, "name");
    // The length is measured before trimming: 98 letters with two spaces on either side make 102
    // and are refused. The stored name is the trimmed one.
    if (!name || name->trimmed().isEmpty() || name->size() > maxAlbumName)
        return fail(Envelope::badRequestCode, "badRequest");
    const QString id = m_store.createAlbum(call.userId, name->trimmed());
    // An empty id is the store's sign that no album was created.
    if (id.isEmpty())
        return fail(Envelope::refusedCode, "cannotDelete");
    return Envelope::ok({{"num", id.toLongLong()}});
}

QJsonObject AccountApi::deleteAlbum(const ApiCall &call) const
{
    const auto album = Envelope::text(call.body, "albumid");
    if (!album)
        return fail(Envelope::badRequestCode, "badRequest");
    // The liked album cannot be deleted, so it is refused before the store is asked.
    if (*album == QLatin1String(StateStore::likedAlbumId))
        return fail(Envelope::refusedCode, "cannotDelete");
    if (!m_store.deleteAlbum(call.userId, *album))
        return fail(Envelope::notFoundCode, "notFound");
    return Envelope::ok();
}

QJsonObject AccountApi::addSong(const ApiCall &call) const
{
    const auto song = Envelope::text(call.body, "songid");
    const auto album = Envelope::text(call.body, "albumid");
    if (!song || !album)
        return fail(Envelope::badRequestCode, "badRequest");
    // The song is checked before the album, so an unknown song in someone else's album is reported
    // as not found, not as refused.
    if (!m_catalogue.song(*song))
        return fail(Envelope::notFoundCode, "notFound");
    if (!ownsAlbum(call.userId, *album))
        return fail(Envelope::refusedCode, "cannotDelete");
    m_store.addSong(call.userId, *album, *song);
    return Envelope::ok();
}

QJsonObject AccountApi::unlike(const ApiCall &call) const
{
    const auto song = Envelope::text(call.body, "songid");
    if (!song)
        return fail(Envelope::badRequestCode, "badRequest");
    // Nothing checks whether the song was liked or is in the catalogue, so repeating the call
    // gives the same success.
    m_store.removeSong(call.userId, QString::fromLatin1(StateStore::likedAlbumId), *song);
    return Envelope::ok();
}

QJsonObject AccountApi::removeSong(const ApiCall &call) const
{
    const auto song = Envelope::text(call.body, "songid");
    const auto album = Envelope::text(call.body, "albumid");
    if (!song || !album)
        return fail(Envelope::badRequestCode, "badRequest");
    // Unlike addSong(), this does not ask the catalogue, so an entry can be removed even if its
    // song is unknown there.
    if (!ownsAlbum(call.userId, *album))
        return fail(Envelope::refusedCode, "cannotDelete");
    m_store.removeSong(call.userId, *album, *song);
    return Envelope::ok();
}

QJsonObject AccountApi::userInfo(const ApiCall &call) const
{
    const auto user = m_store.user(call.userId);
    // A user id without a record in the store is answered like a missing sign-in.
    if (!user)
        return fail(Envelope::signInCode, "signIn");
    return Envelope::ok({{"user", RecordJson(m_catalogue, m_store, call.baseUrl, call.userId).user(*user)}});
}

QJsonObject AccountApi::memberSongs(const ApiCall &call) const
{
    const auto member = Envelope::text(call.body, "memberid");
    if (!member)
        return fail(Envelope::badRequestCode, "badRequest");
    // The id of a purchase in the list, or of a package itself.
    QString packageId = *member;
    // If purchase "7" is for package "3", a memberid of "7" is replaced by "3". A memberid of "3"
    // that matches no purchase is used as the package id itself. Where an id could be either, the
    // purchase wins.
    for (const StateStore::Purchase &purchase : m_store.purchases(call.userId)) {
        if (purchase.id == *member)
            packageId = purchase.packageId;
    }
    const PackageEntry *package = m_catalogue.package(packageId);
    if (!package)
        return fail(Envelope::notFoundCode, "notFound");
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    return Envelope::ok({{"list", json.songs(package->songIds)}});
}

QJsonObject AccountApi::purchases(const ApiCall &call) const
{
    QJsonArray list;
    for (const StateStore::Purchase &purchase : m_store.purchases(call.userId)) {
        const PackageEntry *package = m_catalogue.package(purchase.packageId);
        // A purchase whose package is not in the catalogue keeps its row, with an empty name. The
        // id sent is the purchase's own, which memberSongs() accepts as memberid.
        list.append(QJsonObject{
            {"id", purchase.id}, {"name", package ? package->name : QString()}, {"now", purchase.current ? 1 : 0}});
    }
    return Envelope::ok({{"list", list}});
}
