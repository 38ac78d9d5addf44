/*
 * Pairs an album with its songs as one value; copyWith returns a changed copy and leaves the
 * original as it was.
 */
#pragma once

#include "bo/album_bo.h"
#include "bo/song_bo.h"

#include <QList>

// An album with its songs.
class AlbumDetailBo
{
    Q_GADGET
public:
    AlbumBo album;
    QList<SongBo> songs;

    static Result<AlbumDetailBo> fromJson(const QJsonObject &json);
    AlbumDetailBo copyWith(std::optional<AlbumBo> album, std::optional<QList<SongBo>> songs) const;
    QString toString() const;
};

Q_DECLARE_METATYPE(AlbumDetailBo)
