#pragma once

#include "bo/song_bo.h"

#include <QStringList>

// The ids of songs in their order, for comparing queues.
inline QStringList ids(const QList<SongBo> &songs)
{
    QStringList out;
    for (const auto &s : songs)
        out << s.id;
    return out;
}
