#pragma once

#include <QJsonObject>
#include <QString>

// Talks to a running service's control endpoint from the command line.
class ControlClient
{
public:
    explicit ControlClient(quint16 port);

    // The answer object, or an empty one with `error` set.
    QJsonObject post(const QString &control, const QJsonObject &body, QString &error) const;

    // The HTTP port the service that used dataDir last reported, or 0.
    static quint16 portFromData(const QString &dataDir);

private:
    quint16 m_port;
};
