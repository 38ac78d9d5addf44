/*
 * Builds the JSON objects the service answers with, from catalogue entries and the stored state of
 * users. The user id given at construction is the caller for whom favourite marks and the pay flag
 * are worked out; an empty id stands for a caller who is not signed in. The song forms share one
 * base object, which lists take as it is and the detail form extends. Catalogue and store are held
 * by reference and read again at each call, so both must outlive the instance.
 */
#include "standin/record_json.h"

RecordJson::RecordJson(const Catalogue &catalogue, const StateStore &store, const QString &baseUrl,
                       const QString &userId)
    : m_catalogue(catalogue), m_store(store), m_baseUrl(baseUrl), m_userId(userId)
{
}

QString RecordJson::content(const QString &path) const
{
    return m_baseUrl + QStringLiteral("/content/") + path;
}

QJsonObject RecordJson::song(const SongEntry &song) const
{
    // A singer missing from the catalogue gives an empty "sn" instead of dropping the song.
    const SingerEntry *singer = m_catalogue.singer(song.singerId);
    QJsonObject object{{"id", song.id},
                       {"ids", song.id.toLongLong()},
                       {"name", song.name},
                       {"sn", singer ? singer->name : QString()},
                       {"photos", content(song.photos)}};
    // A negative vip leaves the key out, while 0 is still sent.
    if (song.vip >= 0)
        object.insert("vip", song.vip);
    return object;
}

QJsonArray RecordJson::songs(const QStringList &ids) const
{
    QJsonArray list;
    for (const QString &id : ids) {
        // Unknown ids are skipped, so the result can be shorter than the input; the order is kept.
        if (const SongEntry *entry = m_catalogue.song(id))
            list.append(song(*entry));
    }
    return list;
}

bool RecordJson::isMember() const
{
    const auto current = m_userId.isEmpty() ? std::nullopt : m_store.user(m_userId);
    return current && current->vip == 1;
}

QJsonObject RecordJson::songDetail(const SongEntry &entry) const
{
    QJsonObject object = song(entry);
    // The raw flag gives way to listingpay, which depends on the caller: a song with vip 1 yields
    // 1 for a non-member or a signed-out caller and 0 for a member, and other songs yield 0.
    object.remove("vip");
    object.insert("path", content(entry.audio));
    if (!entry.lrc.isEmpty())
        object.insert("lrc", entry.lrc);
    object.insert("listingpay", entry.vip == 1 && !isMember() ? 1 : 0);
    return object;
}

QJsonObject RecordJson::singer(const SingerEntry &singer) const
{
    QJsonObject object{{"id", singer.id}, {"name", singer.name}, {"photos", content(singer.photos)}};
    if (!singer.resume.isEmpty())
        object.insert("resume", singer.resume);
    return object;
}

QJsonObject RecordJson::album(const AlbumEntry &album) const
{
    // With baseFavourites 120 and 3 stored marks, fnum below becomes "123".
    const bool marked = !m_userId.isEmpty() && m_store.isFavourite(m_userId, album.id);
    return QJsonObject{
        {"id", album.id},
        {"type", "1"},
        {"ids", album.id.toLongLong()},
        {"userid", "0"},
        {"fnum", QString::number(album.baseFavourites + m_store.favouriteCount(album.id))},
        {"photos", content(album.photos)},
        {"shareurl", m_baseUrl + QStringLiteral("/web/share.html?albumid=") + album.id},
        {"resume", album.resume},
        {"isfavorite", marked ? "2" : "1"},
        {"name", album.name},
    };
}

QJsonObject RecordJson::personalAlbum(const StateStore::PersonalAlbum &album) const
{
    // A personal album shows the cover of its latest song.
    const QStringList songs = m_store.albumSongs(album.userId, album.id);
    // albumSongs() lists the newest song first. An empty album, or a song the catalogue lacks,
    // leaves latest null and selects the placeholder.
    const SongEntry *latest = songs.isEmpty() ? nullptr : m_catalogue.song(songs.first());
    const bool marked = !m_userId.isEmpty() && m_store.isFavourite(m_userId, album.id);
    return QJsonObject{
        {"id", album.id},
        {"type", "2"},
        {"ids", album.id.toLongLong()},
        {"userid", album.userId},
        {"fnum", QString::number(m_store.favouriteCount(album.id))},
        {"photos", content(latest ? latest->photos : QStringLiteral("images/placeholder.png"))},
        {"resume", QString::number(songs.size())},
        {"isfavorite", marked ? "2" : "1"},
        {"name", album.name},
    };
}

QJsonObject RecordJson::user(const StateStore::User &user) const
{
    QJsonObject object{{"id", user.id}, {"name", user.name}, {"photos", content(user.photos)}, {"vip", user.vip}};
    if (!user.sex.isEmpty())
        object.insert("sex", user.sex);
    if (!user.homedown.isEmpty())
        object.insert("homedown", user.homedown);
    if (!user.membertime.isEmpty())
        object.insert("membertime", user.membertime);
    if (!user.songcount.isEmpty())
        object.insert("songcount", user.songcount);
    return object;
}
