/*
 * Decodes one album group and describes it by its text and album count. A missing list or one
 * unreadable album fails the whole group.
 */
#include "bo/me_album_bo.h"

#include "bo/json_reader.h"

Result<MeAlbumBo> MeAlbumBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "MeAlbumBo");
    MeAlbumBo m;
    m.list = r.list<AlbumBo>("list");
    m.text = r.text("text");
    m.type = r.optInteger("type");
    if (!r.ok())
        return Result<MeAlbumBo>::fail(r.error());
    return Result<MeAlbumBo>::ok(m);
}

QString MeAlbumBo::toString() const
{
    return QStringLiteral("MeAlbumBo{text: %1, albums: %2}").arg(text).arg(list.size());
}
