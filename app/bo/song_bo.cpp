/*
 * Decodes songs and song details from JSON, writes a song back, and turns them into playing and
 * download records. Both decoders share readCommon and then add their own fields to the same
 * reader, so a failure in either part fails the record.
 */
#include "bo/song_bo.h"

#include "do/download_do.h"
#include "bo/json_reader.h"
#include "do/playing_do.h"

namespace {
// Reads the fields a song and a song detail share.
void readCommon(JsonReader &r, SongBo &s)
{
    s.id = r.text("id");
    // Kept as the JSON value that came, of whatever kind; idsText turns it into text when needed.
    s.ids = r.optAny("ids");
    s.name = r.text("name");
    s.sn = r.text("sn");
    s.photos = r.optText("photos");
}
}

Result<SongBo> SongBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "SongBo");
    SongBo s;
    readCommon(r, s);
    // The number becomes a flag: 0 gives false, 1 or 2 gives true, and an absent value leaves vip
    // unset.
    if (const auto vip = r.optInteger("vip"))
        s.vip = *vip != 0;
    if (!r.ok())
        return Result<SongBo>::fail(r.error());
    return Result<SongBo>::ok(s);
}

QJsonObject SongBo::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    // The key is written even when there is no value, as null.
    o.insert(QStringLiteral("ids"), ids.value_or(QJsonValue(QJsonValue::Null)));
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("sn"), sn);
    o.insert(QStringLiteral("vip"), vip ? QJsonValue(*vip) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("photos"), photos ? QJsonValue(*photos) : QJsonValue(QJsonValue::Null));
    return o;
}

QString SongBo::toString() const
{
    return QStringLiteral("SongBo{id: %1, name: %2}").arg(id, name);
}

QString SongBo::idsText() const
{
    return ids ? JsonReader::textOf(*ids) : QStringLiteral("null");
}

bool SongBo::operator==(const SongBo &o) const
{
    return id == o.id && ids == o.ids && name == o.name && sn == o.sn && vip == o.vip && photos == o.photos;
}

Result<SongDetailBo> SongDetailBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "SongDetailBo");
    SongDetailBo s;
    // Fills the SongBo part of the detail. vip is not among the shared fields, so it stays unset
    // here and isVip() answers false.
    readCommon(r, s);
    s.path = r.optText("path");
    s.lrc = r.optText("lrc");
    s.listingpay = r.optInteger("listingpay");
    if (!r.ok())
        return Result<SongDetailBo>::fail(r.error());
    return Result<SongDetailBo>::ok(s);
}

QString SongDetailBo::toString() const
{
    return QStringLiteral("SongDetailBo{id: %1, name: %2, path: %3}")
        .arg(id, name, path.value_or(QStringLiteral("null")));
}

PlayingDo SongBo::toPlayingDo() const
{
    // The header only declares PlayingDo, so the body has to stand here, where the full type is
    // included.
    return PlayingDo::fromSong(*this);
}

Result<DownloadDo> SongDetailBo::toDownload() const
{
    // Both are optional when decoding but needed for a download, so their absence is reported
    // here.
    if (!path || !photos)
        return Result<DownloadDo>::fail(QStringLiteral("song %1 has no audio address or no cover").arg(id));
    // Absent ids become empty text here, not the "null" that idsText would give; lrc is passed on
    // even when unset.
    return Result<DownloadDo>::ok(
        DownloadDo(id, ids ? idsText() : QString(), name, sn, *path, *photos, 0, QDateTime::currentDateTime(), lrc));
}
