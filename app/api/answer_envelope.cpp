/*
 * Turns the raw body of an answer into either a result object or an ApiError. The checks run from
 * the outside in: empty body, JSON object, success code, then the refusal's number and message.
 */
#include "api/answer_envelope.h"

#include "menksoft/app_strings.h"

#include <QJsonDocument>
#include <QJsonParseError>

AnswerEnvelope AnswerEnvelope::read(const QByteArray &body)
{
    AnswerEnvelope out;
    if (body.isEmpty()) {
        // The code -2 is below 1, so handleError shows its general notice instead of a dialog.
        out.error = ApiError::http200(-2, Strings::get(QStringLiteral("emptyBodyError")));
        return out;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        out.error = ApiError::other(QStringLiteral("the answer is not a JSON object: ") + parseError.errorString());
        return out;
    }
    const QJsonObject object = doc.object();
    const QJsonValue errorCode = object.value(QStringLiteral("errorCode"));
    // Only the text "0" is success; a JSON number 0 fails here and ends as an unreadable code
    // below.
    if (errorCode.isString() && errorCode.toString() == QLatin1String("0")) {
        out.object = object;
        return out;
    }
    // The code is read as a decimal integer from its text; anything else cannot be read.
    bool ok = false;
    // "11" gives 11, which handleError answers with a sign-in; "abc" or a number too large for int
    // leaves ok false.
    const int refused = errorCode.isString() ? errorCode.toString().toInt(&ok, 10) : 0;
    if (!ok) {
        out.error = ApiError::other(QStringLiteral("the answer's errorCode is not a decimal text"));
        return out;
    }
    const QJsonValue msg = object.value(QStringLiteral("msg"));
    const QString message = msg.isUndefined() || msg.isNull() ? Strings::get(QStringLiteral("unknownError"))
                                                              : msg.toVariant().toString();
    out.error = ApiError::http200(refused, message);
    return out;
}
