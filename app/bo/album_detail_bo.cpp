/*
 * Reads an album and its songs from one answer: the album from "album", the songs from "list".
 * Both are read through the same reader, so one check at the end covers them and an error in
 * either fails the whole.
 */
#include "bo/album_detail_bo.h"

#include "bo/json_reader.h"

Result<AlbumDetailBo> AlbumDetailBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "AlbumDetailBo");
    AlbumDetailBo d;
    d.album = r.record<AlbumBo>("album");
    d.songs = r.list<SongBo>("list");
    if (!r.ok())
        return Result<AlbumDetailBo>::fail(r.error());
    return Result<AlbumDetailBo>::ok(d);
}

AlbumDetailBo AlbumDetailBo::copyWith(std::optional<AlbumBo> newAlbum, std::optional<QList<SongBo>> newSongs) const
{
    AlbumDetailBo copy = *this;
    if (newAlbum)
        copy.album = *newAlbum;
    // An empty list given here replaces the songs; only an absent argument keeps them.
    if (newSongs)
        copy.songs = *newSongs;
    return copy;
}

QString AlbumDetailBo::toString() const
{
    return QStringLiteral("AlbumDetailBo{album: %1, songs: %2}").arg(album.toString()).arg(songs.size());
}
