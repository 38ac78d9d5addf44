/*
 * Converts a user to and from JSON. Absent optional fields are written as null, and fromJson reads
 * null as absent, so a decoded user survives the way out and back unchanged.
 */
#include "bo/user_bo.h"

#include "bo/json_reader.h"

Result<UserBo> UserBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "UserBo");
    UserBo u;
    u.id = r.text("id");
    u.name = r.text("name");
    u.photos = r.text("photos");
    u.sex = r.optText("sex");
    // A number that is not whole, or a number sent as text, fails the whole user.
    u.vip = r.optInteger("vip");
    u.homedown = r.optText("homedown");
    u.membertime = r.optText("membertime");
    u.songcount = r.optText("songcount");
    if (!r.ok())
        return Result<UserBo>::fail(r.error());
    return Result<UserBo>::ok(u);
}

QStringList UserBo::jsonKeys()
{
    // These are the same eight names that toJson inserts; a field added there must be added here
    // as well.
    return {QStringLiteral("id"),         QStringLiteral("name"),     QStringLiteral("photos"),
            QStringLiteral("sex"),        QStringLiteral("vip"),      QStringLiteral("homedown"),
            QStringLiteral("membertime"), QStringLiteral("songcount")};
}

QJsonObject UserBo::toJson() const
{
    auto text = [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("photos"), photos);
    o.insert(QStringLiteral("sex"), text(sex));
    // JSON numbers are doubles here; a vip read by fromJson is at most 2^53 in size and so
    // converts exactly.
    o.insert(QStringLiteral("vip"), vip ? QJsonValue(double(*vip)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("homedown"), text(homedown));
    o.insert(QStringLiteral("membertime"), text(membertime));
    o.insert(QStringLiteral("songcount"), text(songcount));
    return o;
}

QString UserBo::toString() const
{
    return QStringLiteral("UserBo{id: %1, name: %2}").arg(id, name);
}
