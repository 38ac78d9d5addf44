/*
 * Keeps the latest requests in a bounded list and renders them as JSON for a reader, who can pass
 * the last sequence number seen to get just what came later.
 */
#include "standin/request_log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

void RequestLog::add(Entry entry)
{
    // The number is set here, whatever the caller filled in, and clear() does not restart it, so a
    // position read earlier stays usable.
    entry.seq = m_nextSeq++;
    m_entries.append(std::move(entry));
    if (m_entries.size() > maxEntries)
        m_entries.remove(0, m_entries.size() - maxEntries);
}

QJsonArray RequestLog::toJson(qint64 after, const QString &path) const
{
    QJsonArray list;
    for (const Entry &entry : m_entries) {
        if (entry.seq <= after || (!path.isEmpty() && entry.path != path))
            continue;
        QJsonObject headers;
        // A header sent twice keeps its last value, since insert() replaces an equal key.
        for (const auto &[name, value] : entry.headers)
            headers.insert(QString::fromLatin1(name.toLower()), QString::fromLatin1(value));
        QJsonObject item{
            {"seq", entry.seq},
            {"method", QString::fromLatin1(entry.method)},
            {"path", entry.path},
            {"headers", headers},
            {"bodyBase64", QString::fromLatin1(entry.body.toBase64())},
            {"received", entry.received.toString(Qt::ISODateWithMs)},
        };
        if (!entry.query.isEmpty())
            item.insert("query", entry.query);
        // bodyBase64 holds the exact bytes of any body; the text is added only if it decodes as
        // UTF-8, and json only for an object, not for an array.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(entry.body);
        if (!decoder.hasError())
            item.insert("bodyText", text);
        const QJsonDocument document = QJsonDocument::fromJson(entry.body);
        if (document.isObject())
            item.insert("json", document.object());
        list.append(item);
    }
    return list;
}
