#pragma once

#include "bo/result.h"
#include "bo/user_bo.h"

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

// A sign-in socket frame read as far as its own shape goes; whether it may act (a token
// needs a user who scanned first) is for the controller to judge.
struct LoginFrame
{
    qint64 type = 0;
    // Type 0: the code to show, never empty.
    QString code;
    // Type 1: the user who scanned, with an id.
    std::optional<UserBo> user;
    // Type 2: the content when it is text, as sent.
    QString token;

    // Nothing for "pong", text that is not a JSON object, a type that is not a whole number,
    // and types 0 and 1 whose content has the wrong shape.
    static std::optional<LoginFrame> read(const QString &frame);
};

Q_DECLARE_METATYPE(LoginTcpBo)
