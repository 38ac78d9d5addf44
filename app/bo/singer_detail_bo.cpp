/*
 * Decodes a singer together with a song list, both required.
 */
#include "bo/singer_detail_bo.h"

#include "bo/json_reader.h"

Result<SingerDetailBo> SingerDetailBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "SingerDetailBo");
    SingerDetailBo d;
    // On failure this gives a default singer and the list read after it stays empty, so only ok()
    // tells the result apart from real data.
    d.singer = r.record<SingerBo>("singer");
    d.list = r.list<SongBo>("list");
    if (!r.ok())
        return Result<SingerDetailBo>::fail(r.error());
    return Result<SingerDetailBo>::ok(d);
}

QString SingerDetailBo::toString() const
{
    return QStringLiteral("SingerDetailBo{singer: %1, songs: %2}").arg(singer.toString()).arg(list.size());
}
