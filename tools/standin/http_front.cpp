/*
 * Takes each request from Qt's HTTP server, picks the handler by path, and writes the resulting
 * HttpAnswer to the socket. A request outside /_control/ is first logged and matched against the
 * fault table. Then route() builds the answer, or a placeholder stands in when the fault replaces
 * it; the fault alters that answer and it is sent, at once or after a delay. listenLocal() has to
 * succeed first, because baseUrl() and the Host check both depend on the port it stores.
 */
#include "standin/http_front.h"

#include "standin/byte_range.h"
#include "standin/control_api.h"
#include "standin/fault_table.h"
#include "standin/media_builder.h"
#include "standin/request_log.h"

#include <QDebug>
#include "standin/service_api.h"
#include "standin/web_pages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The log and the handlers compare these names as text. Methods not listed become "OTHER", which
// fails the POST and GET/HEAD checks below and so ends in 405 on API and content paths.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

// Goes by the suffix alone, case-sensitively; the bench .bin files fall through to the generic
// type.
QByteArray mimeType(const QString &path)
{
    if (path.endsWith(u".mp3"))
        return "audio/mpeg";
    if (path.endsWith(u".flac"))
        return "audio/flac";
    if (path.endsWith(u".png"))
        return "image/png";
    if (path.endsWith(u".jpg"))
        return "image/jpeg";
    return "application/octet-stream";
}

// A fault that stands in for the whole answer: the server must not act on the request.
bool replacesAnswer(const Fault &fault)
{
    // An errorCode, or a status such as 503, replaces the answer. A fault with status 204, or with
    // just an empty body, does not: the request still takes effect and its answer is spoiled
    // afterwards.
    return fault.drop || !fault.errorCode.isUndefined()
        || (fault.status > 0 && (fault.status < 200 || fault.status > 299));
}

// An answer goes out in more than one write (its head, then its file). With Nagle's algorithm
// on, the last part of an answer on a kept connection waits for the client's delayed
// acknowledgement, 40 ms on Linux, which no real server makes its clients wait: each
// connection is taken without it.
class LowDelayServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    // Replaces Qt's own version, so it must create the socket and queue it itself; without
    // addPendingConnection() the HTTP server would not see the connection. The option is set after
    // the descriptor, since before that there is no system socket to apply it to.
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        addPendingConnection(socket);
    }
};

} // namespace

// Apart from contentRoot, Parts holds references, so the objects behind them must outlive this
// one.
HttpFront::HttpFront(const Parts &parts, QObject *parent) : QAbstractHttpServer(parent), m_parts(parts)
{
}

bool HttpFront::listenLocal(quint16 port, QString &error)
{
    auto *server = new LowDelayServer(this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        error = server->errorString();
        delete server;
        return false;
    }
    // Read back from the server because a requested port of 0 lets the system choose one.
    m_port = server->serverPort();
    bind(server);
    return true;
}

QString HttpFront::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool HttpFront::fromOwnSide(const QHttpServerRequest &request, bool allowOwnOrigin) const
{
    const QString port = QString::number(m_port);
    const QString host = QString::fromLatin1(request.value("host"));
    const QStringList local{QStringLiteral("127.0.0.1:") + port, QStringLiteral("localhost:") + port,
                            QStringLiteral("[::1]:") + port};
    if (!local.contains(host))
        return false;
    const QByteArray origin = request.value("origin");
    if (origin.isEmpty())
        return true;
    return allowOwnOrigin && QString::fromLatin1(origin) == QStringLiteral("http://") + host;
}

// Returns true on every path, which tells Qt that the socket has been dealt with here.
bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (!request.remoteAddress().isLoopback()) {
        socket->abort();
        return true;
    }
    const QByteArray method = methodName(request.method());
    const QString path = request.url().path();
    const bool control = path.startsWith(u"/_control/");

    std::optional<Fault> fault;
    // Controls skip both the log and the faults, so a rule for "*" cannot block the call that
    // clears it. Other requests are logged before the fault is taken, so a dropped one still shows
    // in the record.
    if (!control) {
        RequestLog::Entry entry;
        entry.method = method;
        entry.path = path;
        entry.query = request.url().query();
        entry.headers = request.headers();
        entry.body = request.body();
        entry.received = QDateTime::currentDateTime();
        m_parts.log.add(std::move(entry));
        // One line per request on stderr, so a person running the program sees it talk.
        // Paths only: bodies carry tokens.
        qInfo().noquote() << "standin:" << method << path;
        // take() uses up one of the fault's counted times, so call it once per request.
        fault = m_parts.faults.take(path);
    }

    HttpAnswer answer;
    const bool isApi = m_parts.api.handles(path);
    if (fault && replacesAnswer(*fault))
        answer = HttpAnswer::json({{"errorCode", "0"}});
    else
        answer = route(request, method, path);
    if (fault)
        answer.spoil(*fault, isApi);

    // The timer keeps the event loop free for other requests during the delay. The lambda copies
    // the answer and fault because the locals are gone by then, and the client may have
    // disconnected, hence the guarded pointer.
    if (fault && fault->delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(fault->delayMs, socket, [answer, fault, guard] {
            if (guard)
                answer.send(guard, fault);
        });
    } else {
        answer.send(socket, fault);
    }
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    HttpAnswer::text(404, "not found\n").send(socket, std::nullopt);
}

// Fixed prefixes are tried before the API. The API's method check follows handles(), so a GET on a
// known endpoint gives 405 and an unknown path 404.
HttpAnswer HttpFront::route(const QHttpServerRequest &request, const QByteArray &method, const QString &path)
{
    if (path.startsWith(u"/_control/")) {
        if (!fromOwnSide(request, false))
            return HttpAnswer::json({{"ok", false}, {"error", "controls are for local tools only"}}, 403);
        return m_parts.control.answer(method, path, request.query(), request.body());
    }
    if (path.startsWith(u"/content/"))
        return content(method, path, request.value("range"));
    // The static-content server's pictures live in the same tree.
    if (path.startsWith(u"/staticweb/"))
        return content(method, QStringLiteral("/content") + path, request.value("range"));
    if (path == u"/help")
        return m_parts.web.answer(method, QStringLiteral("/web/help.html"), request.query(), request.body());
    if (path == u"/web" || path.startsWith(u"/web/")) {
        if (method == "POST" && !fromOwnSide(request, true))
            return HttpAnswer::json({{"ok", false}, {"error", "only the service's own pages may buy"}}, 403);
        return m_parts.web.answer(method, path == u"/web" ? QStringLiteral("/web/") : path, request.query(),
                                  request.body());
    }
    if (m_parts.api.handles(path)) {
        if (method != "POST")
            return HttpAnswer::text(405, "POST only\n");
        return m_parts.api.answer(path, request.body(), baseUrl());
    }
    return HttpAnswer::text(404, "not found\n");
}

// Expects a path starting with /content/; route() adds that prefix for /staticweb/.
HttpAnswer HttpFront::content(const QByteArray &method, const QString &path, const QByteArray &range) const
{
    if (method != "GET" && method != "HEAD")
        return HttpAnswer::text(405, "GET only\n");
    const QString relative = path.mid(QStringLiteral("/content/").size());

    QString file;
    // At most four digits, so toInt() cannot overflow; benchFile() rejects sizes outside its
    // range, such as 0 or 9999, which gives 404. It also writes the file on first request, before
    // any answer goes out.
    static const QRegularExpression bench(QStringLiteral("^bench/([0-9]{1,4})MB\\.bin$"));
    const QRegularExpressionMatch match = bench.match(relative);
    if (match.hasMatch()) {
        QString error;
        file = m_parts.media.benchFile(match.captured(1).toInt(), error);
        if (file.isEmpty())
            return HttpAnswer::text(404, error.toUtf8() + '\n');
    } else {
        const QString root = QDir::cleanPath(m_parts.contentRoot);
        file = QDir::cleanPath(root + u'/' + relative);
        // The slash after root matters: with root /d/content, /d/content2/x does not count as
        // inside, and neither does the bare root.
        if (relative.contains(u"..") || relative.contains(u'\\') || !file.startsWith(root + u'/'))
            return HttpAnswer::text(404, "not found\n");
    }
    const QFileInfo info(file);
    // MediaBuilder writes under names containing ".part" until the final rename, so such files
    // count as absent.
    if (!info.isFile() || file.contains(u".part"))
        return HttpAnswer::text(404, "not found\n");

    const qint64 size = info.size();
    const ByteRange wanted = ByteRange::parse(range, size);
    HttpAnswer answer;
    answer.headOnly = method == "HEAD";
    answer.setHeader("Accept-Ranges", "bytes");
    answer.setHeader(
        "Last-Modified",
        info.lastModified().toUTC().toString(QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1());
    // Returns before filePath is set, because a set filePath would send the file instead of this
    // text.
    if (wanted.kind() == ByteRange::Kind::Unsatisfiable) {
        answer.status = 416;
        answer.setHeader("Content-Range", wanted.contentRange(size));
        answer.setHeader("Content-Type", "text/plain; charset=utf-8");
        answer.body = "range not satisfiable\n";
        return answer;
    }
    answer.setHeader("Content-Type", mimeType(file));
    answer.filePath = file;
    answer.fileOffset = wanted.first();
    answer.fileLength = wanted.length();
    // A range starting at 200 with length 100 goes out as 206 with offset 200 and length 100;
    // otherwise the status stays 200.
    if (wanted.kind() == ByteRange::Kind::Partial) {
        answer.status = 206;
        answer.setHeader("Content-Range", wanted.contentRange(size));
    }
    return answer;
}
