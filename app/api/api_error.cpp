/*
 * Builds the kinds of ApiError and words them for the log. The context is left empty here, and
 * send fills in the path.
 */
#include "api/api_error.h"

ApiError ApiError::http200(int code, QString message)
{
    return {Http200, code, std::move(message), {}};
}

ApiError ApiError::httpNot200(int code, QString message)
{
    return {HttpNot200, code, std::move(message), {}};
}

ApiError ApiError::other(QString message)
{
    return {Other, 0, std::move(message), {}};
}

ApiError ApiError::offline(QString message)
{
    // Offline is an HttpNot200 with code -1, meaning no HTTP status came; the flag keeps
    // handleError from showing a notice.
    ApiError e = httpNot200(-1, std::move(message));
    e.unreachable = true;
    return e;
}

QString ApiError::toString() const
{
    switch (kind) {
    case Http200:
        return QStringLiteral("Server response error code: %1, message: %2}").arg(code).arg(message);
    case HttpNot200:
        return QStringLiteral("Http error code: %1, message: %2").arg(code).arg(message);
    case Other:
        break;
    }
    return message;
}
