#pragma once

#include "standin/http_answer.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

class Catalogue;
class FaultTable;
class RequestLog;
class SignInServer;
class StateStore;

// The test and demo controls under /_control/: faults, the request record, the version
// answer, membership, the phone's part of sign-in, and direct sign-in for tests.
class ControlApi
{
public:
    struct Parts
    {
        const Catalogue &catalogue;
        StateStore &store;
        FaultTable &faults;
        RequestLog &log;
        SignInServer &signIn;
        std::function<QJsonObject(const QString &)> userJson;
        std::function<QJsonObject()> describe; // ports and addresses
    };

    explicit ControlApi(const Parts &parts);

    HttpAnswer answer(const QByteArray &method, const QString &path, const QUrlQuery &query, const QByteArray &body);

    // The version answer to store for a request of {"type", "web", "text" or "textLatin"}.
    static std::optional<QJsonObject> versionAnswer(const QJsonObject &body, QString &error);

private:
    HttpAnswer setFaults(const QJsonObject &body);
    HttpAnswer setVersion(const QJsonObject &body);
    HttpAnswer setMembership(const QJsonObject &body);
    HttpAnswer login(const QJsonObject &body);

    Parts m_parts;
};
