/*
 * Answers the POST API: it checks the body, settles which user is calling, and tries the catalogue
 * group before the account group. A body that fails the checks gets the bad-request envelope and
 * reaches neither group. handles() tells a caller whether a path belongs here; answer() does not
 * check that itself. The catalogue and the store are kept by reference and must outlive this
 * object.
 */
#include "standin/service_api.h"

#include <QJsonDocument>
#include <QSet>

namespace {

const QSet<QString> &paths()
{
    static const QSet<QString> all{
        "/home/homelist",           "/home/getVersion",
        "/pcsong/getPath",          "/Palbum/isLikeMusic",
        "/download/getPath",        "/pcsong/sharing",
        "/pcsong/getNewSong",       "/pcsong/search",
        "/psinger/getlist",         "/psinger/getSongList",
        "/PcAlbumSong/getSongList", "/Pcalbumsong/albumlist",
        "/palbum/favoriteAlbum",    "/palbum/deleteFavoriteAlbum",
        "/Palbum/getAlbumList",     "/PAlbum/getUserAlbum",
        "/Palbum/addAlbum",         "/palbum/deleteAlbum",
        "/Palbum/addmusic",         "/Palbum/removeLikeAlbum",
        "/Palbum/deleteAlbumMusic", "/Pcuser/getUserInfo",
        "/Pcuser/getMemberSong",    "/Pcuser/getMemberList",
    };
    return all;
}

} // namespace

ServiceApi::ServiceApi(const Catalogue &catalogue, StateStore &store)
    : m_catalogue(catalogue), m_store(store), m_catalogueApi(catalogue, store), m_accountApi(catalogue, store)
{
}

bool ServiceApi::handles(const QString &path) const
{
    // Exact and case-sensitive, as the client must send them.
    return paths().contains(path);
}

HttpAnswer ServiceApi::answer(const QString &path, const QByteArray &body, const QString &baseUrl) const
{
    const QJsonObject badRequest = Envelope::fail(Envelope::badRequestCode, m_catalogue.message("badRequest"));
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return HttpAnswer::json(badRequest);

    ApiCall call;
    call.path = path;
    call.body = document.object();
    call.baseUrl = baseUrl;
    // Every request carries the client's common fields as text.
    for (const char *key : {"deviceid", "platform", "appversion"}) {
        if (!Envelope::text(call.body, key))
            return HttpAnswer::json(badRequest);
    }
    // A session needs a known token and, when "userid" is sent, the token's own user.
    const QString tokenUser = m_store.userForToken(call.body.value("token").toString());
    // A mismatch is not refused here: a token of user "7" sent with userid "8" leaves call.userId
    // empty, and the call goes on as signed out. A userid sent as a JSON number does not match
    // either, because toString() gives an empty string for it.
    const QJsonValue userId = call.body.value("userid");
    if (!tokenUser.isEmpty() && (userId.isUndefined() || userId.toString() == tokenUser))
        call.userId = tokenUser;

    // An empty object means the catalogue group did not take the path. A catalogue endpoint must
    // therefore return at least one key, or the account group would run for the same call.
    QJsonObject result = m_catalogueApi.answer(call);
    if (result.isEmpty())
        result = m_accountApi.answer(call);
    return HttpAnswer::json(result);
}
