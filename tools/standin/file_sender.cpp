/*
 * Feeds a stretch of a file into a socket, topping the socket up each time bytesWritten reports
 * progress. start() makes the sender a child of the socket, so it cannot outlive the connection,
 * and pump() runs until the stretch is queued, then deletes the sender.
 */
#include "standin/file_sender.h"

namespace {

constexpr qint64 chunk = 64 * 1024;
constexpr qint64 highWater = 4 * chunk;

} // namespace

FileSender::FileSender(QTcpSocket *socket, qint64 remaining, AtLimit atLimit)
    : QObject(socket), m_socket(socket), m_remaining(remaining), m_atLimit(atLimit)
{
}

void FileSender::start(QTcpSocket *socket, const QString &path, qint64 offset, qint64 length, qint64 limit,
                       AtLimit atLimit)
{
    const qint64 toSend = limit >= 0 && limit < length ? limit : length;
    // A limit of 500 on a length of 2000 queues 500 bytes and then applies atLimit; a limit of
    // 2000 or more is a full send and ends as Finish.
    auto *sender = new FileSender(socket, toSend, toSend < length ? atLimit : AtLimit::Finish);
    sender->m_file.setFileName(path);
    if (!sender->m_file.open(QIODevice::ReadOnly) || !sender->m_file.seek(offset)) {
        socket->abort();
        return;
    }
    connect(socket, &QTcpSocket::bytesWritten, sender, &FileSender::pump);
    sender->pump();
}

void FileSender::pump()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    while (m_remaining > 0 && m_socket->bytesToWrite() < highWater) {
        const QByteArray data = m_file.read(qMin(chunk, m_remaining));
        // The file ended before the announced length was sent, so aborting is the only way left to
        // tell the peer.
        if (data.isEmpty()) {
            m_socket->abort();
            return;
        }
        m_socket->write(data);
        m_remaining -= data.size();
    }
    if (m_remaining > 0)
        return;
    disconnect(m_socket, &QTcpSocket::bytesWritten, this, &FileSender::pump);
    if (m_atLimit == AtLimit::Close)
        m_socket->disconnectFromHost();
    // Stall: the peer waits for bytes that never come, until it gives up.
    deleteLater();
}
