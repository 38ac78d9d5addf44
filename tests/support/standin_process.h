#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

// The stand-in service run as its own process on free ports, with a fresh state folder.
class StandinProcess
{
public:
    struct Reply
    {
        int status = 0; // 0: no HTTP answer
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QByteArray body;
        QList<QNetworkReply::RawHeaderPair> headers;
        QJsonObject json; // the body when it is a JSON object

        QByteArray header(const QByteArray &name) const;
    };

    ~StandinProcess();

    bool start(const QStringList &extra = {});
    void stop();
    // Starts again after stop() where it stood: the same ports and state folder.
    bool startAgain();

    QString baseUrl() const { return m_ready.value("baseUrl").toString(); }
    QString wsUrl() const { return m_ready.value("wsUrl").toString(); }
    int httpPort() const { return m_ready.value("http").toInt(); }
    QString dataDir() const { return m_data.path(); }
    static QString program();
    // Where the generated songs and pictures are kept between runs.
    static QString media();

    // An API call with the client's common fields added to `fields`.
    Reply api(const QString &path, QJsonObject fields = {}, const QString &token = {}, const QString &userId = {});
    Reply post(const QString &path, const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers = {},
               int timeoutMs = 10000);
    Reply get(const QString &path, const QList<QPair<QByteArray, QByteArray>> &headers = {},
              const QByteArray &verb = "GET", int timeoutMs = 10000);
    Reply control(const QString &name, const QJsonObject &body = {});
    QJsonObject controlGet(const QString &nameAndQuery);

    // Signs a user in directly; returns the token.
    QString login(const QString &userId);

private:
    Reply send(QNetworkRequest request, const QByteArray &verb, const QByteArray &body, int timeoutMs);

    QTemporaryDir m_data;
    QProcess m_process;
    QJsonObject m_ready;
    QNetworkAccessManager m_network;
};
