#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>

class StateStore;

// The sign-in socket: each connection gets a code to show as a QR code; a scan (the
// phone's first step) sends the user, a confirmation sends the session token.
class SignInServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int codeLifetimeSec = 300; // a code not scanned by then is replaced
        bool autoSignIn = false; // scan after 3 s and confirm after 6 s by itself
        QString autoUserId;
    };

    // userJson: the UserBo form of a user, as type-1 messages carry it.
    SignInServer(StateStore &store, std::function<QJsonObject(const QString &)> userJson, const Options &options,
                 QObject *parent = nullptr);

    bool listen(quint16 port, QString &error);
    quint16 port() const;

    // An empty code means the newest connection. Each returns an error text, empty on success.
    QString scan(const QString &code, const QString &userId);
    QString confirm(const QString &code, const QString &userId, bool skipScan);
    QJsonArray sessions() const;

private:
    struct Session
    {
        QPointer<QWebSocket> socket;
        QString code;
        QString scannedUser;
        qint64 opened = 0;
        QTimer *refresh = nullptr;
    };

    void accept();
    void sendCode(QWebSocket *socket);
    Session *find(const QString &code);
    void send(QWebSocket *socket, int type, const QJsonValue &content);
    static QString newCode();

    StateStore &m_store;
    std::function<QJsonObject(const QString &)> m_userJson;
    Options m_options;
    QWebSocketServer m_server;
    QHash<QWebSocket *, Session> m_sessions;
};
