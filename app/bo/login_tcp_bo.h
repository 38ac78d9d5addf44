#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <optional>

// One message of the sign-in socket; content is examined by its reader, not here.
class LoginTcpBo
{
    Q_GADGET
public:
    qint64 type = 0;
    std::optional<QJsonValue> content;

    static Result<LoginTcpBo> fromJson(const QJsonObject &json);
};

Q_DECLARE_METATYPE(LoginTcpBo)
