/*
 * Decodes sign-in socket messages in two steps: first the envelope of type and content, then the
 * content according to the type. A frame that fails a check yields nullopt without a reason.
 */
#include "bo/login_tcp_bo.h"

#include "bo/json_reader.h"

#include <QJsonDocument>

Result<LoginTcpBo> LoginTcpBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "LoginTcpBo");
    LoginTcpBo m;
    m.type = r.integer("type");
    m.content = r.optAny("content");
    if (!r.ok())
        return Result<LoginTcpBo>::fail(r.error());
    return Result<LoginTcpBo>::ok(m);
}

std::optional<LoginFrame> LoginFrame::read(const QString &frame)
{
    if (frame == u"pong")
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Only a whole number is a type: "2" or 2.5 from a confused server is no event.
    const QJsonValue type = object.value(QStringLiteral("type"));
    // toInteger gives 0 for 2.5, and the comparison then rejects it; a real 0 equals its own
    // conversion and passes.
    if (!type.isDouble() || type.toDouble() != double(type.toInteger()))
        return std::nullopt;
    const Result<LoginTcpBo> message = LoginTcpBo::fromJson(object);
    if (!message.isOk())
        return std::nullopt;
    // Absent content becomes a JSON null, which types 0 and 1 reject below.
    const QJsonValue content = message.value().content.value_or(QJsonValue());
    LoginFrame out;
    out.type = message.value().type;
    switch (out.type) {
    case 0:
        if (!content.isString() || content.toString().isEmpty())
            return std::nullopt;
        out.code = content.toString();
        break;
    case 1: {
        if (!content.isObject())
            return std::nullopt;
        const Result<UserBo> user = UserBo::fromJson(content.toObject());
        // An empty id is valid text for UserBo::fromJson, so it has to be refused here.
        if (!user.isOk() || user.value().id.isEmpty())
            return std::nullopt;
        out.user = user.value();
        break;
    }
    case 2:
        // Content that is not text gives an empty token instead of dropping the frame, so the
        // receiver must expect one.
        out.token = content.isString() ? content.toString() : QString();
        break;
    // Other types are passed on with only the type set.
    default:
        break;
    }
    return out;
}
