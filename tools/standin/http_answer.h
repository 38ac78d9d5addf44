#pragma once

#include "standin/fault_table.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QTcpSocket;

// One HTTP answer, written straight to the socket so that faults can cut it anywhere.
struct HttpAnswer
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A file part sent instead of `body` when filePath is set.
    QString filePath;
    qint64 fileOffset = 0;
    qint64 fileLength = 0;
    bool headOnly = false;
    bool closeAfter = false;

    static HttpAnswer json(const QJsonObject &object, int status = 200);
    static HttpAnswer text(int status, const QByteArray &body, const QByteArray &type = "text/plain; charset=utf-8");

    void setHeader(const QByteArray &name, const QByteArray &value);
    qint64 bodyLength() const { return filePath.isEmpty() ? body.size() : fileLength; }

    // Applies the fault's body changes (error code, empty or broken body, status); the
    // connection-level parts (drop, truncate, stall) are handled by send().
    void spoil(const Fault &fault, bool isApi);
    void send(QTcpSocket *socket, const std::optional<Fault> &fault) const;

    static QByteArray reason(int status);
};
