/*
 * Builds an HTTP answer as plain data, lets a fault distort it, and writes it to the socket by
 * hand. The factories fill in status, headers and body; spoil() then rewrites those fields, and
 * send() turns the result into bytes. Content comes from either the body or a file part, and a
 * non-empty filePath wins, so code that switches to a body must clear filePath first.
 * Content-Length is worked out only in send(), after the changes are done.
 */
#include "standin/http_answer.h"

#include "standin/file_sender.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpSocket>

HttpAnswer HttpAnswer::json(const QJsonObject &object, int status)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    answer.setHeader("Content-Type", "application/json; charset=utf-8");
    return answer;
}

HttpAnswer HttpAnswer::text(int status, const QByteArray &body, const QByteArray &type)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.setHeader("Content-Type", type);
    return answer;
}

// Replaces a header whose name matches in any letter case, so spoil() can change Content-Type
// without sending it twice.
void HttpAnswer::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray HttpAnswer::reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// The order matters: a later step overwrites an earlier one. An error code with status 500 ends as
// the plain text of the 500, while with status 201 the JSON stays; a body fault then replaces
// either.
void HttpAnswer::spoil(const Fault &fault, bool isApi)
{
    // Only an undefined value means that no error code was set; a JSON null is sent as null.
    if (isApi && !fault.errorCode.isUndefined()) {
        QJsonObject object{{"errorCode", fault.errorCode}};
        if (!fault.msg.isUndefined())
            object.insert("msg", fault.msg);
        body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        filePath.clear();
    }
    if (fault.status == 206 && !filePath.isEmpty() && status == 200) {
        // Part of the file where the whole was asked for.
        const qint64 total = QFileInfo(filePath).size();
        // Halves the stretch but keeps its start: 1000 bytes from offset 0 become 500, announced
        // as bytes 0-499/1000.
        fileLength = qMax<qint64>(1, fileLength / 2);
        setHeader("Content-Range",
                  "bytes " + QByteArray::number(fileOffset) + '-' + QByteArray::number(fileOffset + fileLength - 1)
                      + '/' + QByteArray::number(total));
        status = 206;
    } else if (fault.status > 0) {
        status = fault.status;
        // A 2xx status keeps the body as it is; any other gets a short text in its place, so file
        // bytes never go out under an error status.
        if (status < 200 || status > 299) {
            filePath.clear();
            body = QByteArray::number(status) + ' ' + reason(status) + '\n';
            setHeader("Content-Type", "text/plain; charset=utf-8");
        }
    }
    if (fault.body == Fault::Body::Empty) {
        filePath.clear();
        body.clear();
    } else if (fault.body == Fault::Body::NotJson) {
        filePath.clear();
        body = "<html><body>Service temporarily unavailable</body></html>";
        setHeader("Content-Type", "text/html; charset=utf-8");
    }
}

void HttpAnswer::send(QTcpSocket *socket, const std::optional<Fault> &fault) const
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Must come before the first write, so that the peer gets not even a status line.
    if (fault && fault->drop) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    for (const auto &[name, value] : headers)
        head += name + ": " + value + "\r\n";
    // The full length is announced even when a fault cuts the body below; that mismatch is what
    // shows the client a broken transfer.
    head += "Content-Length: " + QByteArray::number(bodyLength()) + "\r\n";
    if (closeAfter)
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);

    const qint64 truncate = fault ? fault->truncateAfter : -1;
    const qint64 stall = fault ? fault->stallAfter : -1;
    // Truncation wins when both are set: truncateAfter 100 with stallAfter 50 sends 100 bytes and
    // closes.
    const qint64 limit = truncate >= 0 ? truncate : stall;
    const auto atLimit = truncate >= 0 ? FileSender::AtLimit::Close : FileSender::AtLimit::Stall;
    // A HEAD answer carries the length of the body it leaves out, so this return comes after the
    // headers.
    if (headOnly) {
        if (closeAfter)
            socket->disconnectFromHost();
        return;
    }
    if (!filePath.isEmpty()) {
        FileSender::start(socket, filePath, fileOffset, fileLength, limit,
                          closeAfter ? FileSender::AtLimit::Close : atLimit);
        return;
    }
    // A limit at or beyond the body size has no effect, and the body goes out whole. Below it, a
    // stall just returns with the socket open, leaving the peer waiting for the rest.
    if (limit >= 0 && limit < body.size()) {
        socket->write(body.left(limit));
        if (atLimit == FileSender::AtLimit::Close)
            socket->disconnectFromHost();
        return;
    }
    socket->write(body);
    if (closeAfter)
        socket->disconnectFromHost();
}
