/*
 * Finds catalogue records by id and exports their texts as JSON. The hashes hold positions in the
 * public lists, not copies, so index() has to run after the lists are filled and again after a
 * change to them. The lookups return pointers into those lists, or null for an unknown id, and
 * such a pointer lasts only as long as its list stays unchanged.
 */
#include "standin/catalogue.h"

#include <QJsonArray>

namespace {

template<typename T>
void indexList(const QList<T> &list, QHash<QString, qsizetype> &index)
{
    index.clear();
    // With a duplicate id the later entry wins, because insert() replaces the stored position.
    for (qsizetype i = 0; i < list.size(); ++i)
        index.insert(list.at(i).id, i);
}

template<typename T>
const T *find(const QList<T> &list, const QHash<QString, qsizetype> &index, const QString &id)
{
    const auto it = index.constFind(id);
    return it == index.cend() ? nullptr : &list.at(*it);
}

} // namespace

void Catalogue::index()
{
    indexList(songs, m_songs);
    indexList(longAlbumSongs, m_longAlbumSongs);
    indexList(singers, m_singers);
    indexList(albums, m_albums);
    indexList(groups, m_groups);
    indexList(packages, m_packages);
}

const SongEntry *Catalogue::song(const QString &id) const
{
    const SongEntry *song = find(songs, m_songs, id);
    // Ordinary songs are tried first, so one of them would hide a long album's song with the same
    // id.
    return song ? song : find(longAlbumSongs, m_longAlbumSongs, id);
}
const SingerEntry *Catalogue::singer(const QString &id) const
{
    return find(singers, m_singers, id);
}
const AlbumEntry *Catalogue::album(const QString &id) const
{
    return find(albums, m_albums, id);
}
const GroupEntry *Catalogue::group(const QString &id) const
{
    return find(groups, m_groups, id);
}
const PackageEntry *Catalogue::package(const QString &id) const
{
    return find(packages, m_packages, id);
}

QJsonObject Catalogue::textsToJson() const
{
    QJsonArray singerList, groupList, albumList, songList, packageList, userList;
    // Identifiers as numbers and lyrics without their time tags: every string in this file
    // is Mongolian text the dictionary may learn from.
    for (const SingerEntry &s : singers)
        singerList.append(QJsonObject{{"id", s.id.toInt()}, {"name", s.name}, {"resume", s.resume}});
    for (const GroupEntry &g : groups)
        groupList.append(QJsonObject{{"id", g.id.toInt()}, {"name", g.name}});
    for (const AlbumEntry &a : albums)
        albumList.append(QJsonObject{{"id", a.id.toInt()}, {"name", a.name}, {"resume", a.resume}});
    // The songs in longAlbumSongs are not exported.
    for (const SongEntry &s : songs) {
        QJsonArray lines;
        // "[00:02.00]abc" becomes "abc". Without a ']' indexOf() gives -1, so mid(0) keeps the
        // whole line.
        for (const QString &line : s.lrc.split(u'\n', Qt::SkipEmptyParts))
            lines.append(line.mid(line.indexOf(u']') + 1));
        songList.append(QJsonObject{{"id", s.id.toInt()}, {"name", s.name}, {"lyrics", lines}});
    }
    for (const PackageEntry &p : packages)
        packageList.append(QJsonObject{{"id", p.id.toInt()}, {"name", p.name}});
    for (const UserSeed &u : users)
        userList.append(QJsonObject{{"id", u.id.toInt()}, {"name", u.name}, {"homedown", u.homedown}});
    QJsonObject messageList;
    // The hash is walked in no fixed order, but QJsonObject sorts its keys, so the output stays
    // stable.
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        messageList.insert(it.key(), it.value());
    return QJsonObject{{"singers", singerList},   {"groups", groupList}, {"albums", albumList},    {"songs", songList},
                       {"packages", packageList}, {"users", userList},   {"messages", messageList}};
}
