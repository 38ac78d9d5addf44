#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One misbehaviour to show for a path, so the client's error handling can be exercised.
struct Fault
{
    enum class Body { Normal, Empty, NotJson };

    QString path; // exact path, or a prefix when it ends with "*"
    int delayMs = 0;
    QJsonValue errorCode; // kept as given: a number here tests the client's strictness
    QJsonValue msg;
    int status = 0; // HTTP status instead of the normal one
    Body body = Body::Normal;
    bool drop = false; // close the connection without answering
    qint64 truncateAfter = -1; // announce the full length, send this many body bytes, close
    qint64 stallAfter = -1; // send this many body bytes, then nothing
    int times = -1; // answers left to spoil; -1 = until cleared

    bool matches(const QString &requestPath) const;
    QJsonObject toJson() const;
    // Either the JSON object form or "PATH:key=value,flag,..." from the command line.
    static std::optional<Fault> fromJson(const QJsonObject &object, QString &error);
    static std::optional<Fault> fromText(const QString &text, QString &error);
};

class FaultTable
{
public:
    void set(const Fault &fault);
    // Removes the rule for this exact path, or every rule when path is empty.
    void clear(const QString &path = {});
    // The rule that applies now; counts it as used.
    std::optional<Fault> take(const QString &requestPath);
    QList<Fault> all() const { return m_faults; }

private:
    QList<Fault> m_faults;
};
