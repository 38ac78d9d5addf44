/*
 * Converts a JSON object to a JumpBo and prints one for logs. All ten fields are optional text, so
 * an empty object decodes successfully with nothing set, while a number in one of them fails the
 * record.
 */
#include "bo/jump_bo.h"

#include "bo/json_reader.h"

Result<JumpBo> JumpBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "JumpBo");
    JumpBo j;
    j.newsong = r.optText("newsong");
    j.singer = r.optText("singer");
    j.vip = r.optText("vip");
    j.groupid = r.optText("groupid");
    j.albumid = r.optText("albumid");
    j.singerid = r.optText("singerid");
    j.songid = r.optText("songid");
    j.songIds = r.optText("songIds");
    j.weburl = r.optText("weburl");
    j.url = r.optText("url");
    if (!r.ok())
        return Result<JumpBo>::fail(r.error());
    return Result<JumpBo>::ok(j);
}

QString JumpBo::toString() const
{
    QStringList parts;
    auto add = [&parts](const char *name, const std::optional<QString> &v) {
        // Fields that are not set are left out, so a target without fields prints as "JumpBo{}"; a
        // set but empty field still shows its name.
        if (v)
            parts << QStringLiteral("%1: %2").arg(QLatin1String(name), *v);
    };
    add("newsong", newsong);
    add("singer", singer);
    add("vip", vip);
    add("groupid", groupid);
    add("albumid", albumid);
    add("singerid", singerid);
    add("songid", songid);
    add("songIds", songIds);
    add("weburl", weburl);
    add("url", url);
    return QStringLiteral("JumpBo{%1}").arg(parts.join(QStringLiteral(", ")));
}
