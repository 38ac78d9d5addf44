#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

// What the client sent, kept so tests can compare the exact bytes of each request body.
// It lives in memory only and is read through the control endpoint, never printed.
class RequestLog
{
public:
    struct Entry
    {
        qint64 seq = 0;
        QByteArray method;
        QString path;
        QString query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QDateTime received;
    };

    static constexpr qsizetype maxEntries = 5000;

    void add(Entry entry);
    void clear() { m_entries.clear(); }
    // Entries after sequence number `after`, optionally only for one path.
    QJsonArray toJson(qint64 after, const QString &path) const;
    qint64 lastSeq() const { return m_nextSeq - 1; }

private:
    QList<Entry> m_entries;
    qint64 m_nextSeq = 1;
};
