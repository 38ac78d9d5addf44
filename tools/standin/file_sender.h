#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

// Streams part of a file to a socket as fast as the peer reads it, without holding the
// whole file in memory; it can stop early to play a broken or stalled transfer.
class FileSender : public QObject
{
    Q_OBJECT

public:
    enum class AtLimit { Finish, Close, Stall };

    // Sends `length` bytes from `offset`, or only `limit` of them when limit >= 0.
    static void start(QTcpSocket *socket, const QString &path, qint64 offset, qint64 length, qint64 limit,
                      AtLimit atLimit);

private:
    FileSender(QTcpSocket *socket, qint64 remaining, AtLimit atLimit);
    void pump();

    QPointer<QTcpSocket> m_socket;
    QFile m_file;
    qint64 m_remaining;
    AtLimit m_atLimit;
};
