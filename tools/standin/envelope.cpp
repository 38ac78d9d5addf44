/*
 * Builds the JSON envelope of API answers and reads required text fields from request bodies.
 */
#include "standin/envelope.h"

QJsonObject Envelope::ok(QJsonObject payload)
{
    // Replaces an "errorCode" the payload may already hold.
    payload.insert("errorCode", "0");
    return payload;
}

QJsonObject Envelope::fail(const QString &code, const QString &msg)
{
    return QJsonObject{{"errorCode", code}, {"msg", msg}};
}

std::optional<QString> Envelope::text(const QJsonObject &body, const char *key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}
