/*
 * Sends one blocking POST to the service on this machine and unpacks its JSON answer. The port
 * comes from the caller, who can look it up in a data folder's standin.json.
 */
#include "standin/control_client.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

ControlClient::ControlClient(quint16 port) : m_port(port)
{
}

QJsonObject ControlClient::post(const QString &control, const QJsonObject &body, QString &error) const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/_control/%2").arg(m_port).arg(control)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A timeout aborts the request, which also emits finished, so the event loop below cannot wait
    // for ever on a silent service.
    request.setTransferTimeout(10000);
    QNetworkReply *reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    if (answer.value("ok").toBool()) {
        reply->deleteLater();
        return answer;
    }
    // A refusal keeps the service's own text; without one, as when nothing listens on the port,
    // the network error is used.
    error = answer.value("error").toString(reply->errorString());
    reply->deleteLater();
    return {};
}

quint16 ControlClient::portFromData(const QString &dataDir)
{
    QFile file(dataDir + QStringLiteral("/standin.json"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Unreadable JSON or a missing "http" also ends as 0.
    return quint16(QJsonDocument::fromJson(file.readAll()).object().value("http").toInt());
}
