/*
 * Reads an album from JSON, copies it with changes and describes it as text. Reading fills all
 * fields first and checks the reader once at the end, so a half-filled album never leaves
 * fromJson.
 */
#include "bo/album_bo.h"

#include "bo/json_reader.h"

Result<AlbumBo> AlbumBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "AlbumBo");
    AlbumBo a;
    a.id = r.text("id");
    a.type = r.text("type");
    a.ids = r.optAny("ids");
    a.userid = r.text("userid");
    a.fnum = r.text("fnum");
    a.photos = r.text("photos");
    a.shareurl = r.optText("shareurl");
    a.resume = r.optText("resume");
    a.isfavorite = r.optText("isfavorite");
    a.name = r.optText("name");
    if (!r.ok())
        return Result<AlbumBo>::fail(r.error());
    return Result<AlbumBo>::ok(a);
}

AlbumBo AlbumBo::copyWith(std::optional<QString> newFnum, std::optional<QString> newIsfavorite) const
{
    AlbumBo copy = *this;
    if (newFnum)
        copy.fnum = *newFnum;
    // An empty argument means "keep", so a copy can change the mark but cannot clear it to absent.
    if (newIsfavorite)
        copy.isfavorite = newIsfavorite;
    return copy;
}

QString AlbumBo::toString() const
{
    return QStringLiteral("AlbumBo{id: %1, name: %2}").arg(id, name.value_or(QStringLiteral("null")));
}

QString AlbumBo::idsText() const
{
    return ids ? JsonReader::textOf(*ids) : QStringLiteral("null");
}
