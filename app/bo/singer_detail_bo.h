/*
 * Pairs one singer with a list of songs, as a value decoded in one go by fromJson.
 */
#pragma once

#include "bo/singer_bo.h"
#include "bo/song_bo.h"

#include <QList>

// A singer with songs.
class SingerDetailBo
{
    Q_GADGET
public:
    SingerBo singer;
    QList<SongBo> list;

    static Result<SingerDetailBo> fromJson(const QJsonObject &json);
    QString toString() const;
};

Q_DECLARE_METATYPE(SingerDetailBo)
