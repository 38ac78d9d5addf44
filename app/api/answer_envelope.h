#pragma once

#include "api/api_error.h"

#include <QByteArray>
#include <QJsonObject>
#include <optional>

// The envelope of a 2xx answer's body: an object whose "errorCode" is the text "0" carries
// the result; any other code is a refusal with its "msg".
struct AnswerEnvelope
{
    // Set when the body is no result; then object is empty.
    std::optional<ApiError> error;
    QJsonObject object;

    // Touches nothing but its argument, so a large body can be read on another thread.
    static AnswerEnvelope read(const QByteArray &body);
};
