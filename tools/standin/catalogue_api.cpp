/*
 * Answers the public endpoints: answer() picks a handler by path, the handler reads its parameters
 * from the call's body, looks the records up in the catalogue and wraps the result with Envelope.
 * RecordJson shapes songs, singers and albums, and is made anew for a call because it takes that
 * call's base URL and user id. Handlers that need an id check that it is present before they look
 * it up, so a missing id is a bad request and an unknown one is not found. Personal albums, liked
 * songs, the version answer and the certificate switch come from the state store instead of the
 * catalogue.
 */
#include "standin/catalogue_api.h"

#include "standin/standin_mongol_text.h"
#include "standin/record_json.h"

#include <QJsonArray>

namespace {

constexpr int newSongCount = 30;
constexpr int searchLimit = 50;

// Builds one entry of a home module. "photos", "text" and "data" are sent even when empty, while
// an empty msg leaves its key out; data names the target, such as {"albumid": ...}.
QJsonObject item(const QString &photos, const QString &text, const QString &msg, const QJsonObject &data)
{
    QJsonObject object{{"photos", photos}, {"text", text}, {"data", data}};
    if (!msg.isEmpty())
        object.insert("msg", msg);
    return object;
}

} // namespace

CatalogueApi::CatalogueApi(const Catalogue &catalogue, StateStore &store) : m_catalogue(catalogue), m_store(store)
{
}

QJsonObject CatalogueApi::badRequest() const
{
    return Envelope::fail(Envelope::badRequestCode, m_catalogue.message("badRequest"));
}

// Paths are compared exactly, capitals included: "/PcAlbumSong/getSongList" and
// "/Pcalbumsong/albumlist" are spelled differently on purpose of the match, so neither may be
// normalised.
QJsonObject CatalogueApi::answer(const ApiCall &call) const
{
    const QString &path = call.path;
    if (path == u"/home/homelist")
        return home(call);
    if (path == u"/home/getVersion")
        return Envelope::ok(m_store.versionAnswer());
    if (path == u"/pcsong/getPath")
        return songDetail(call);
    if (path == u"/pcsong/sharing")
        return share(call);
    if (path == u"/pcsong/getNewSong")
        return newSongs(call);
    if (path == u"/pcsong/search")
        return search(call);
    if (path == u"/psinger/getlist")
        return singers(call);
    if (path == u"/psinger/getSongList")
        return singer(call);
    if (path == u"/PcAlbumSong/getSongList")
        return album(call);
    if (path == u"/Pcalbumsong/albumlist")
        return albumGroup(call);
    return {};
}

QJsonObject CatalogueApi::home(const ApiCall &call) const
{
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    QJsonArray modules;

    // Every kind of module the client knows, and one it does not.
    QJsonArray banners;
    // Needs at least one album and one group, since first() may not be called on an empty list.
    // With a single group the second target falls back to it; with fewer than three singers,
    // value(2) gives an entry with an empty id.
    const QJsonObject targets[] = {
        {{"albumid", m_catalogue.albums.first().id}},
        {{"groupid", m_catalogue.groups.value(1, m_catalogue.groups.first()).id}},
        {{"singerid", m_catalogue.singers.value(2).id}},
        {{"weburl", call.baseUrl + QStringLiteral("/web/index.html")}},
        {{"vip", "1"}},
    };
    // The bound must equal the number of targets above; the pictures run from banner_1 to
    // banner_5.
    for (int b = 0; b < 5; ++b)
        banners.append(item(json.content(QStringLiteral("banners/banner_%1.png").arg(b + 1)), {}, {}, targets[b]));
    modules.append(QJsonObject{{"type", 1}, {"content", banners}});

    QJsonArray newest;
    // Walks back from the end of the list, so the last added song comes first. Of 100 songs it
    // takes positions 99 down to 90, and s >= 0 ends the walk early when there are fewer than ten.
    for (qsizetype s = m_catalogue.songs.size() - 1; s >= m_catalogue.songs.size() - 10 && s >= 0; --s) {
        const SongEntry &song = m_catalogue.songs.at(s);
        const SingerEntry *singer = m_catalogue.singer(song.singerId);
        newest.append(
            item(json.content(song.photos), song.name, singer ? singer->name : QString(), {{"songid", song.id}}));
    }
    modules.append(QJsonObject{{"type", 4},
                               {"title", m_catalogue.message("songs")},
                               {"more", QJsonObject{{"newsong", "1"}}},
                               {"content", newest}});

    for (qsizetype g = 0; g < m_catalogue.groups.size() && g < 3; ++g) {
        const GroupEntry &group = m_catalogue.groups.at(g);
        QJsonArray tiles;
        for (qsizetype a = 0; a < group.albumIds.size() && a < 8; ++a) {
            // The pointer is used unchecked, so each id in a group must name an indexed album.
            // CatalogueBuilder keeps this by adding the album's id to a group and the album itself
            // to the catalogue.
            const AlbumEntry *album = m_catalogue.album(group.albumIds.at(a));
            tiles.append(item(json.content(album->photos), album->name, album->resume, {{"albumid", album->id}}));
        }
        QJsonObject module{{"type", 3}, {"title", group.name}, {"content", tiles}};
        // The third group's module has no "more", and the second's is not an object:
        // the client must read both as "no target".
        if (g == 0)
            module.insert("more", QJsonObject{{"groupid", group.id}});
        else if (g == 1)
            module.insert("more", QString());
        modules.append(module);

        // Placed inside the loop so that the singers follow the first group directly. With three
        // groups the module types come out as 1, 4, 3, 2, 3, 3, 9, 5.
        if (g == 0) {
            QJsonArray faces;
            for (qsizetype s = 0; s < m_catalogue.singers.size() && s < 8; ++s) {
                const SingerEntry &singer = m_catalogue.singers.at(s);
                faces.append(item(json.content(singer.photos), singer.name, {}, {{"singerid", singer.id}}));
            }
            modules.append(QJsonObject{{"type", 2},
                                       {"title", m_catalogue.message("singers")},
                                       {"more", QJsonObject{{"singer", "1"}}},
                                       {"content", faces}});
        }
    }

    modules.append(QJsonObject{
        {"type", 9},
        {"title", m_catalogue.message("songs")},
        {"content",
         QJsonArray{item(json.content(m_catalogue.songs.first().photos), m_catalogue.songs.first().name, {}, {})}}});
    // The switch empties the content only; the type 5 module itself is sent either way.
    const QJsonArray certificate = m_store.emptyCertificate()
        ? QJsonArray{}
        : QJsonArray{QJsonObject{{"text", "ICP 2024-000000 · Varuno stand-in service"}}};
    modules.append(QJsonObject{{"type", 5}, {"content", certificate}});
    return Envelope::ok({{"list", modules}});
}

QJsonObject CatalogueApi::songDetail(const ApiCall &call) const
{
    const auto id = Envelope::text(call.body, "id");
    if (!id)
        return badRequest();
    // This lookup also covers the long albums' songs, so they open here although search and the
    // new songs leave them out.
    const SongEntry *song = m_catalogue.song(*id);
    if (!song)
        return Envelope::fail(Envelope::notFoundCode, m_catalogue.message("notFound"));
    return Envelope::ok(RecordJson(m_catalogue, m_store, call.baseUrl, call.userId).songDetail(*song));
}

QJsonObject CatalogueApi::share(const ApiCall &call) const
{
    const auto id = Envelope::text(call.body, "songid");
    if (!id)
        return badRequest();
    if (!m_catalogue.song(*id))
        return Envelope::fail(Envelope::notFoundCode, m_catalogue.message("notFound"));
    // The id has matched a catalogue entry by now, so the link cannot carry an unknown one.
    return Envelope::ok({{"link", call.baseUrl + QStringLiteral("/web/share.html?songid=") + *id}});
}

QJsonObject CatalogueApi::newSongs(const ApiCall &call) const
{
    QStringList ids;
    // Newest first, as on the home page, but up to newSongCount entries: of 100 songs, positions
    // 99 down to 70.
    for (qsizetype s = m_catalogue.songs.size() - 1; s >= 0 && ids.size() < newSongCount; --s)
        ids.append(m_catalogue.songs.at(s).id);
    return Envelope::ok({{"list", RecordJson(m_catalogue, m_store, call.baseUrl, call.userId).songs(ids)}});
}

QJsonObject CatalogueApi::search(const ApiCall &call) const
{
    const QJsonValue str = call.body.value("str");
    // A missing or non-string "str" is a bad request, whereas a blank one is valid and gets two
    // empty lists.
    if (!str.isString())
        return badRequest();
    const QString query = str.toString().trimmed();
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    QJsonArray songs, singers;
    // An empty needle is contained in any text, so without this test a blank query would match the
    // whole catalogue.
    if (!query.isEmpty()) {
        // Query and names both pass through matchForm(), so they are compared in the same form.
        const QString needle = StandinMongolText::matchForm(query);
        // Filled by the singer loop and read by the song loop, so the singers have to be searched
        // first.
        QSet<QString> matchedSingers;
        // A singer matches by name or by description, as a listener searching for a kind
        // of singer would expect.
        for (const SingerEntry &singer : m_catalogue.singers) {
            if (StandinMongolText::matchForm(singer.name).contains(needle)
                || StandinMongolText::matchForm(singer.resume).contains(needle)) {
                singers.append(json.singer(singer));
                matchedSingers.insert(singer.id);
            }
        }
        for (const SongEntry &song : m_catalogue.songs) {
            // The limit holds for songs alone; matching singers are not capped.
            if (songs.size() >= searchLimit)
                break;
            // A matched singer brings in their songs even when the titles do not contain the
            // needle.
            if (matchedSingers.contains(song.singerId) || StandinMongolText::matchForm(song.name).contains(needle))
                songs.append(json.song(song));
        }
    }
    return Envelope::ok({{"list", songs}, {"singer", singers}});
}

QJsonObject CatalogueApi::singers(const ApiCall &call) const
{
    const QJsonValue str = call.body.value("str");
    // An absent "str" reads as an empty key and lists all singers; a null or a number is present
    // but not a string, and is refused.
    if (!str.isString() && !str.isUndefined())
        return badRequest();
    const QString key = str.toString();
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    QJsonArray list;
    for (const SingerEntry &singer : m_catalogue.singers) {
        if (key.isEmpty() || singer.letterKey == key)
            list.append(json.singer(singer));
    }
    return Envelope::ok({{"list", list}});
}

QJsonObject CatalogueApi::singer(const ApiCall &call) const
{
    const auto id = Envelope::text(call.body, "id");
    if (!id)
        return badRequest();
    const SingerEntry *singer = m_catalogue.singer(*id);
    if (!singer)
        return Envelope::fail(Envelope::notFoundCode, m_catalogue.message("notFound"));
    QStringList ids;
    // Scans the ordinary songs in catalogue order. A singer without songs still gets a successful
    // answer, with an empty list.
    for (const SongEntry &song : m_catalogue.songs) {
        if (song.singerId == singer->id)
            ids.append(song.id);
    }
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    return Envelope::ok({{"singer", json.singer(*singer)}, {"list", json.songs(ids)}});
}

QJsonObject CatalogueApi::album(const ApiCall &call) const
{
    const auto id = Envelope::text(call.body, "id");
    if (!id)
        return badRequest();
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    // Three sources are tried in turn: the catalogue, the caller's liked songs, then personal
    // albums. A catalogue album would hide the others if it had the same id.
    if (const AlbumEntry *album = m_catalogue.album(*id))
        return Envelope::ok({{"album", json.album(*album)}, {"list", json.songs(album->songIds)}});

    // The liked songs are the album "2" of whoever asks.
    if (*id == QLatin1String(StateStore::likedAlbumId)) {
        // The liked album's id is the same for all users, so only the user id tells whose songs
        // are meant.
        if (call.userId.isEmpty())
            return Envelope::fail(Envelope::signInCode, m_catalogue.message("signIn"));
        // This record is put together here, with a fixed title from the messages, so that
        // personalAlbum() can shape it like the others.
        const StateStore::PersonalAlbum liked{*id, call.userId, m_catalogue.message("likedAlbum")};
        return Envelope::ok(
            {{"album", json.personalAlbum(liked)}, {"list", json.songs(m_store.albumSongs(call.userId, *id))}});
    }
    if (const auto personal = m_store.personalAlbum(*id)) {
        // The songs are read under the owner's id, not the caller's, as the two may differ.
        return Envelope::ok({{"album", json.personalAlbum(*personal)},
                             {"list", json.songs(m_store.albumSongs(personal->userId, *id))}});
    }
    return Envelope::fail(Envelope::notFoundCode, m_catalogue.message("notFound"));
}

QJsonObject CatalogueApi::albumGroup(const ApiCall &call) const
{
    const auto id = Envelope::text(call.body, "groupid");
    if (!id)
        return badRequest();
    const GroupEntry *group = m_catalogue.group(*id);
    if (!group)
        return Envelope::fail(Envelope::notFoundCode, m_catalogue.message("notFound"));
    const RecordJson json(m_catalogue, m_store, call.baseUrl, call.userId);
    QJsonArray list;
    // Relies on the same rule as home(): album() must find each id of the group, because its
    // result is dereferenced at once.
    for (const QString &albumId : group->albumIds)
        list.append(json.album(*m_catalogue.album(albumId)));
    return Envelope::ok({{"list", list}});
}
