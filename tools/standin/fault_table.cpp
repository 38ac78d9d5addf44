/*
 * Describes faults to put into answers and keeps the rules that decide which request gets one. A
 * rule arrives as JSON or as short command-line text, which is first turned into the same JSON so
 * that one set of checks serves both. The table holds one rule per path text; take() picks the
 * best match for a request and uses up counted rules, leaving it to the caller to act on the
 * fault.
 */
#include "standin/fault_table.h"

#include <QJsonDocument>

bool Fault::matches(const QString &requestPath) const
{
    if (path.endsWith(u'*'))
        return requestPath.startsWith(QStringView(path).chopped(1));
    return requestPath == path;
}

// Settings that are off are left out. Off is 0 for delay and status but -1 for the two byte
// positions, where 0 is a real setting.
QJsonObject Fault::toJson() const
{
    QJsonObject object{{"path", path}};
    if (delayMs > 0)
        object.insert("delayMs", delayMs);
    if (!errorCode.isUndefined())
        object.insert("errorCode", errorCode);
    if (!msg.isUndefined())
        object.insert("msg", msg);
    if (status > 0)
        object.insert("status", status);
    if (body == Body::Empty)
        object.insert("body", "empty");
    else if (body == Body::NotJson)
        object.insert("body", "not-json");
    if (drop)
        object.insert("drop", true);
    if (truncateAfter >= 0)
        object.insert("truncateAfter", truncateAfter);
    if (stallAfter >= 0)
        object.insert("stallAfter", stallAfter);
    object.insert("times", times);
    return object;
}

std::optional<Fault> Fault::fromJson(const QJsonObject &object, QString &error)
{
    Fault fault;
    fault.path = object.value("path").toString();
    if (!fault.path.startsWith(u'/')) {
        error = QStringLiteral("\"path\" must start with /");
        return std::nullopt;
    }
    fault.delayMs = object.value("delayMs").toInt(0);
    // Kept as raw JSON values, so a number, a text or null keeps its type, and an absent field
    // stays undefined, which toJson() leaves out.
    fault.errorCode = object.value("errorCode");
    fault.msg = object.value("msg");
    fault.status = object.value("status").toInt(0);
    const QString body = object.value("body").toString();
    if (body == u"empty")
        fault.body = Body::Empty;
    else if (body == u"not-json")
        fault.body = Body::NotJson;
    else if (!body.isEmpty()) {
        error = QStringLiteral("\"body\" is \"empty\" or \"not-json\"");
        return std::nullopt;
    }
    fault.drop = object.value("drop").toBool(false);
    fault.truncateAfter = object.value("truncateAfter").toInteger(-1);
    fault.stallAfter = object.value("stallAfter").toInteger(-1);
    fault.times = object.value("times").toInt(-1);
    // A status of 0 means unset. A times of -1 means no limit, and 0 is refused because take()
    // only counts down positive values, so such a rule would never run out.
    if (fault.delayMs < 0 || fault.delayMs > 600000 || (fault.status != 0 && (fault.status < 100 || fault.status > 599))
        || fault.times == 0 || fault.times < -1) {
        error = QStringLiteral("delay, status or times out of range");
        return std::nullopt;
    }
    return fault;
}

std::optional<Fault> Fault::fromText(const QString &text, QString &error)
{
    if (text.startsWith(u'{')) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (!document.isObject()) {
            error = QStringLiteral("not a JSON object: %1").arg(text);
            return std::nullopt;
        }
        return fromJson(document.object(), error);
    }
    // "/api/login:delay=500,times=2" becomes {"path": "/api/login", "delayMs": 500, "times": 2}.
    // Text without a colon is a bare path. Commas separate settings, so a msg given this way
    // cannot contain one; the JSON form can.
    const qsizetype colon = text.indexOf(u':');
    QJsonObject object{{"path", colon < 0 ? text : text.left(colon)}};
    if (colon >= 0) {
        for (const QString &item : text.mid(colon + 1).split(u',', Qt::SkipEmptyParts)) {
            // Splits at the first "=" only, so "msg=a=b" keeps "a=b" as its value.
            const qsizetype eq = item.indexOf(u'=');
            const QString key = eq < 0 ? item : item.left(eq);
            const QString value = eq < 0 ? QString() : item.mid(eq + 1);
            if (key == u"delay")
                object.insert("delayMs", value.toInt());
            else if (key == u"error")
                object.insert("errorCode", value);
            else if (key == u"msg")
                object.insert("msg", value);
            else if (key == u"status")
                object.insert("status", value.toInt());
            else if (key == u"body")
                object.insert("body", value);
            else if (key == u"drop")
                object.insert("drop", true);
            else if (key == u"truncate")
                object.insert("truncateAfter", value.toLongLong());
            else if (key == u"stall")
                object.insert("stallAfter", value.toLongLong());
            else if (key == u"times")
                object.insert("times", value.toInt());
            else {
                error = QStringLiteral("unknown fault setting \"%1\"").arg(key);
                return std::nullopt;
            }
        }
    }
    return fromJson(object, error);
}

void FaultTable::set(const Fault &fault)
{
    // Removing the old rule first keeps paths unique, which take() relies on when it stops at the
    // first exact match.
    clear(fault.path);
    m_faults.append(fault);
}

void FaultTable::clear(const QString &path)
{
    if (path.isEmpty()) {
        m_faults.clear();
        return;
    }
    m_faults.removeIf([&](const Fault &fault) { return fault.path == path; });
}

std::optional<Fault> FaultTable::take(const QString &requestPath)
{
    // An exact rule wins over a prefix rule; among prefixes the longest wins.
    qsizetype best = -1;
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        const Fault &fault = m_faults.at(i);
        if (!fault.matches(requestPath))
            continue;
        if (best < 0 || !fault.path.endsWith(u'*')
            || (m_faults.at(best).path.endsWith(u'*') && fault.path.size() > m_faults.at(best).path.size()))
            best = i;
        if (!fault.path.endsWith(u'*'))
            break;
    }
    if (best < 0)
        return std::nullopt;
    // Copied before the count changes, since removeAt() may destroy the stored rule. With times 2,
    // the first call leaves 1, the second removes the rule, and both return a fault.
    Fault fault = m_faults.at(best);
    if (m_faults[best].times > 0 && --m_faults[best].times == 0)
        m_faults.removeAt(best);
    return fault;
}
