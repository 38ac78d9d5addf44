/*
 * Routes a control request by method and path to the object that holds the state concerned, and
 * wraps the outcome in JSON. GET serves the reports; POST first parses an optional JSON body, then
 * changes faults, the request log, stored state or a sign-in. Success carries "ok": true, while a
 * refusal carries "ok": false, a text and an HTTP error status, so a client can tell them apart
 * from the body alone.
 */
#include "standin/control_api.h"

#include "standin/catalogue.h"
#include "standin/fault_table.h"
#include "standin/standin_mongol_text.h"
#include "standin/request_log.h"
#include "standin/sign_in_server.h"
#include "standin/state_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

HttpAnswer done(QJsonObject object = {})
{
    object.insert("ok", true);
    return HttpAnswer::json(object);
}

HttpAnswer refused(int status, const QString &error)
{
    return HttpAnswer::json(QJsonObject{{"ok", false}, {"error", error}}, status);
}

} // namespace

// Copying Parts copies references, not the objects behind them: the catalogue, store, fault table,
// log and sign-in server must outlive this object.
ControlApi::ControlApi(const Parts &parts) : m_parts(parts)
{
}

HttpAnswer ControlApi::answer(const QByteArray &method, const QString &path, const QUrlQuery &query,
                              const QByteArray &body)
{
    // The prefix is cut off by length without being compared, so the caller must pass only paths
    // that start with it. "/_control/requests/clear" leaves "requests/clear".
    const QString name = path.mid(QStringLiteral("/_control/").size());
    if (method == "GET") {
        if (name == u"health")
            return done(m_parts.describe());
        if (name == u"faults") {
            QJsonArray list;
            for (const Fault &fault : m_parts.faults.all())
                list.append(fault.toJson());
            return done({{"faults", list}});
        }
        if (name == u"requests") {
            // A missing or non-numeric "after" becomes 0.
            const qint64 after = query.queryItemValue(QStringLiteral("after")).toLongLong();
            const QString only = query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
            return done({{"requests", m_parts.log.toJson(after, only)}, {"last", m_parts.log.lastSeq()}});
        }
        if (name == u"version")
            return done({{"version", m_parts.store.versionAnswer()}});
        if (name == u"sign-in")
            return done({{"sessions", m_parts.signIn.sessions()}});
        return refused(404, QStringLiteral("no such control"));
    }
    if (method != "POST")
        return refused(405, QStringLiteral("GET or POST"));

    // An empty body counts as an empty object, so controls that need no settings can be posted
    // without one.
    QJsonObject object;
    if (!body.trimmed().isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        if (!document.isObject())
            return refused(400, QStringLiteral("the body must be a JSON object"));
        object = document.object();
    }
    if (name == u"faults")
        return setFaults(object);
    if (name == u"faults/clear") {
        // A missing "path" reads as an empty string, which the fault table takes as a request to
        // clear every rule.
        m_parts.faults.clear(object.value("path").toString());
        return done();
    }
    if (name == u"requests/clear") {
        m_parts.log.clear();
        return done();
    }
    if (name == u"version")
        return setVersion(object);
    if (name == u"membership")
        return setMembership(object);
    if (name == u"home") {
        // toBool() alone would turn a missing or wrongly typed value into false and store it,
        // hence the type check first.
        if (!object.value("emptyCertificate").isBool())
            return refused(400, QStringLiteral("\"emptyCertificate\" must be true or false"));
        m_parts.store.setEmptyCertificate(object.value("emptyCertificate").toBool());
        return done();
    }
    if (name == u"login")
        return login(object);
    if (name == u"reset") {
        // Faults and log go first, so they are already empty even when the store's reset fails and
        // the answer is 500.
        m_parts.faults.clear();
        m_parts.log.clear();
        return m_parts.store.reset() ? done() : refused(500, QStringLiteral("reset failed"));
    }
    if (name == u"sign-in/scan" || name == u"sign-in/confirm") {
        const QString code = object.value("code").toString();
        const QString user = object.value("userid").toString();
        // Only two names reach this point, so the ending is enough to tell them apart. An empty
        // result means success; other text goes back to the client with status 409.
        const QString error = name.endsWith(u"scan")
            ? m_parts.signIn.scan(code, user)
            : m_parts.signIn.confirm(code, user, object.value("skipScan").toBool());
        return error.isEmpty() ? done() : refused(409, error);
    }
    return refused(404, QStringLiteral("no such control"));
}

HttpAnswer ControlApi::setFaults(const QJsonObject &body)
{
    // Takes either {"faults": [...]} or one bare fault object, which becomes a list of one.
    const QJsonArray list = body.contains("faults") ? body.value("faults").toArray() : QJsonArray{body};
    // All faults are parsed before the first is set, so a bad third entry leaves the table as it
    // was.
    QList<Fault> parsed;
    for (const QJsonValue &value : list) {
        QString error;
        const auto fault = Fault::fromJson(value.toObject(), error);
        if (!fault)
            return refused(400, error);
        parsed.append(*fault);
    }
    for (const Fault &fault : parsed)
        m_parts.faults.set(fault);
    return done();
}

std::optional<QJsonObject> ControlApi::versionAnswer(const QJsonObject &body, QString &error)
{
    const QJsonValue type = body.value("type");
    // toInt() gives 0 for a number that is not a whole int, so 1.5 is caught by comparing 1.5 with
    // 0.
    if (!type.isDouble() || type.toDouble() != double(type.toInt())) {
        error = QStringLiteral("\"type\" must be an integer");
        return std::nullopt;
    }
    // Built afresh rather than copied from the body, so unknown fields are dropped. An empty "web"
    // counts as absent.
    QJsonObject answer{{"type", type.toInt()}};
    const QString web = body.value("web").toString();
    if (!web.isEmpty()) {
        // The client may download and open what this points at: only web addresses.
        const QUrl url(web, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
            error = QStringLiteral("\"web\" must be an http or https address");
            return std::nullopt;
        }
        answer.insert("web", web);
    }
    // "text" wins when both spellings are given; "textLatin" is converted only without it.
    if (body.value("text").isString())
        answer.insert("text", body.value("text"));
    else if (body.value("textLatin").isString())
        answer.insert("text", StandinMongolText::fromLatin(body.value("textLatin").toString()));
    return answer;
}

HttpAnswer ControlApi::setVersion(const QJsonObject &body)
{
    QString error;
    const auto answer = versionAnswer(body, error);
    if (!answer)
        return refused(400, error);
    m_parts.store.setVersionAnswer(*answer);
    // Echoes the answer as built, so the caller sees the converted text.
    return done({{"version", *answer}});
}

HttpAnswer ControlApi::setMembership(const QJsonObject &body)
{
    const QString user = body.value("userid").toString();
    if (user.isEmpty())
        return refused(400, QStringLiteral("\"userid\" is required"));
    m_parts.store.ensureUser(user);
    // Missing fields are passed on as 0 or empty text: the body describes the whole membership,
    // not a change to it.
    const int vip = body.value("vip").toInt(0);
    if (!m_parts.store.setMembership(user, vip, body.value("membertime").toString(),
                                     body.value("songcount").toString()))
        return refused(500, QStringLiteral("cannot store the membership"));
    // A purchase is tried only once the membership is stored, and the user is read after both so
    // that the answer reflects them.
    if (body.value("buy").isString())
        m_parts.store.buy(user, body.value("buy").toString());
    return done({{"user", m_parts.userJson(user)}});
}

HttpAnswer ControlApi::login(const QJsonObject &body)
{
    // Without a "userid" the catalogue's first user signs in, or "7" when it has none. The token
    // is issued directly, with no code to scan.
    QString user = body.value("userid").toString();
    if (user.isEmpty())
        user = m_parts.catalogue.users.isEmpty() ? QStringLiteral("7") : m_parts.catalogue.users.first().id;
    m_parts.store.ensureUser(user);
    return done({{"userid", user}, {"token", m_parts.store.issueToken(user)}, {"user", m_parts.userJson(user)}});
}
