#pragma once

#include "bo/singer_bo.h"
#include "bo/song_bo.h"

#include <QList>

// A search result: songs and singers.
class SearchBo
{
    Q_GADGET
public:
    QList<SongBo> list;
    QList<SingerBo> singer;

    static Result<SearchBo> fromJson(const QJsonObject &json);
};

Q_DECLARE_METATYPE(SearchBo)
