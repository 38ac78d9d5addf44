#include "standin_process.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <sys/prctl.h>

StandinProcess::~StandinProcess()
{
    stop();
}

QString StandinProcess::media()
{
    return QStringLiteral(STANDIN_MEDIA);
}

// The built-in path applies only when the variable is unset.
QString StandinProcess::program()
{
    return qEnvironmentVariable("VARUNO_STANDIN", QStringLiteral(STANDIN_PROGRAM));
}

// Returns the first match, ignoring case as HTTP header names require. A missing header and an
// empty one look the same.
QByteArray StandinProcess::Reply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool StandinProcess::start(const QStringList &extra)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Test programs keep their fixture until exit without running its destructor; the service
    // must not outlive them.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Port 0 asks the system for a free port. The extra arguments come last, and startAgain()
    // relies on its repeated port options overriding these.
    m_process.start(program(),
                    QStringList{"--port", "0", "--ws-port", "0", "--data", m_data.path(), "--media", media()} + extra);
    // The first start generates the shared audio; later ones only read it.
    QDeadlineTimer deadline(120000);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        // Waits in short slices so that the deadline and an early exit of the child are noticed.
        m_process.waitForReadyRead(500);
    }
    m_ready = QJsonDocument::fromJson(m_process.readLine()).object();
    return httpPort() > 0;
}

// Reuses the ports and data directory of the last run, so addresses held by a client stay valid.
// The earlier process must have ended first.
bool StandinProcess::startAgain()
{
    const QString http = QString::number(httpPort());
    const QString ws = QString::number(QUrl(wsUrl()).port());
    return start({QStringLiteral("--port"), http, QStringLiteral("--ws-port"), ws});
}

// Asks politely, then kills after five seconds; it can block for about ten in all.
void StandinProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

StandinProcess::Reply StandinProcess::send(QNetworkRequest request, const QByteArray &verb, const QByteArray &body,
                                           int timeoutMs)
{
    request.setTransferTimeout(timeoutMs);
    auto *buffer = new QBuffer;
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    // A HEAD sent as a custom verb would make the client wait for a body.
    QNetworkReply *reply = verb == "HEAD" ? m_network.head(request)
                                          : m_network.sendCustomRequest(request, verb, buffer);
    // The body must outlive the upload, so the reply owns the buffer and frees it.
    buffer->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A backstop behind the transfer timeout: with timeoutMs 10000 the loop ends after 15 seconds
    // at the latest.
    QTimer::singleShot(timeoutMs + 5000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply result;
    if (!reply->isFinished())
        reply->abort();
    // Stays 0 when no HTTP response came; error then tells why.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    // A body that is not a JSON object leaves json empty, but body still has the raw bytes.
    if (document.isObject())
        result.json = document.object();
    reply->deleteLater();
    return result;
}

StandinProcess::Reply StandinProcess::post(const QString &path, const QByteArray &body,
                                           const QList<QPair<QByteArray, QByteArray>> &headers, int timeoutMs)
{
    QNetworkRequest request(QUrl(baseUrl() + path));
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return send(request, "POST", body, timeoutMs);
}

StandinProcess::Reply StandinProcess::get(const QString &path, const QList<QPair<QByteArray, QByteArray>> &headers,
                                          const QByteArray &verb, int timeoutMs)
{
    QNetworkRequest request(QUrl(baseUrl() + path));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return send(request, verb, {}, timeoutMs);
}

// The common fields overwrite any of the same name in the caller's object. An empty token or
// userId is not sent at all.
StandinProcess::Reply StandinProcess::api(const QString &path, QJsonObject fields, const QString &token,
                                          const QString &userId)
{
    fields.insert("deviceid", "test-device");
    fields.insert("platform", "linux");
    fields.insert("appversion", "1.0.0");
    if (!token.isEmpty())
        fields.insert("token", token);
    if (!userId.isEmpty())
        fields.insert("userid", userId);
    return post(path, QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

StandinProcess::Reply StandinProcess::control(const QString &name, const QJsonObject &body)
{
    return post(QStringLiteral("/_control/") + name, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject StandinProcess::controlGet(const QString &nameAndQuery)
{
    return get(QStringLiteral("/_control/") + nameAndQuery).json;
}

QString StandinProcess::login(const QString &userId)
{
    // An answer without a token gives an empty string, which api() treats as not logged in.
    return control(QStringLiteral("login"), {{"userid", userId}}).json.value("token").toString();
}
