/*
 * Decodes a singer from JSON and prints a short form for logs; id, photos and name are required,
 * but may be empty text.
 */
#include "bo/singer_bo.h"

#include "bo/json_reader.h"

Result<SingerBo> SingerBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "SingerBo");
    SingerBo s;
    s.id = r.text("id");
    s.photos = r.text("photos");
    s.name = r.text("name");
    s.resume = r.optText("resume");
    if (!r.ok())
        return Result<SingerBo>::fail(r.error());
    return Result<SingerBo>::ok(s);
}

QString SingerBo::toString() const
{
    return QStringLiteral("SingerBo{id: %1, name: %2}").arg(id, name);
}
