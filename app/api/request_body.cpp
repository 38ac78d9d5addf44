/*
 * Holds the fields of a request as a list of pairs and writes them out as a JSON object in that
 * order. Lookups walk the list from the front, which suits the few fields of a call, and set()
 * keeps each key unique.
 */
#include "api/request_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

RequestBody::RequestBody(std::initializer_list<QPair<QString, QJsonValue>> fields)
{
    // Going through set() means a key given twice keeps its first place and takes the last value.
    for (const auto &f : fields)
        set(f.first, f.second);
}

void RequestBody::set(const QString &key, const QJsonValue &value)
{
    for (auto &f : m_fields) {
        if (f.first == key) {
            f.second = value;
            return;
        }
    }
    m_fields.append({key, value});
}

bool RequestBody::contains(const QString &key) const
{
    for (const auto &f : m_fields)
        if (f.first == key)
            return true;
    return false;
}

QJsonValue RequestBody::value(const QString &key) const
{
    for (const auto &f : m_fields)
        if (f.first == key)
            return f.second;
    // Undefined marks an absent key, which differs from a key stored with a JSON null.
    return QJsonValue(QJsonValue::Undefined);
}

QStringList RequestBody::keys() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f.first;
    return out;
}

QByteArray RequestBody::toJson() const
{
    // Qt's JSON object sorts its keys, so the object is written by hand; each value and
    // key goes through QJsonDocument for correct escaping.
    QByteArray out = "{";
    bool first = true;
    for (const auto &f : m_fields) {
        if (!first)
            out += ',';
        first = false;
        // QJsonDocument takes only arrays and objects at the top, so the key is wrapped in an
        // array and the brackets cut off: ["id"] becomes "id", quotes and escapes included.
        const QByteArray keyJson = QJsonDocument(QJsonArray{f.first}).toJson(QJsonDocument::Compact);
        out += keyJson.mid(1, keyJson.size() - 2);
        out += ':';
        const QByteArray valueJson = QJsonDocument(QJsonArray{f.second}).toJson(QJsonDocument::Compact);
        out += valueJson.mid(1, valueJson.size() - 2);
    }
    out += '}';
    return out;
}
