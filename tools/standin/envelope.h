#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One API call as the handlers see it: the decoded body and who made it.
struct ApiCall
{
    QString path;
    QJsonObject body;
    QString userId; // empty when the call carries no valid session
    QString baseUrl; // "http://127.0.0.1:<port>", for the addresses in answers
};

// The answer envelope: "errorCode" as text, "0" for success, the payload beside it.
class Envelope
{
public:
    static QJsonObject ok(QJsonObject payload = {});
    static QJsonObject fail(const QString &code, const QString &msg);
    // A body field that must be a non-empty JSON string.
    static std::optional<QString> text(const QJsonObject &body, const char *key);

    static constexpr const char *signInCode = "11";
    static constexpr const char *memberCode = "12";
    static constexpr const char *badRequestCode = "9";
    static constexpr const char *notFoundCode = "4";
    static constexpr const char *refusedCode = "7";
};
