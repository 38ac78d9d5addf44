/*
 * Runs the sign-in dialogue over a local WebSocket. A connection gets a message of type 0 with its
 * code, scan() sends type 1 with the user, and confirm() sends type 2 with the token and ends the
 * dialogue. The state of a connection sits in m_sessions under its socket, from accept() until the
 * socket disconnects. An empty code in a session marks it as finished, and lookups pass over it.
 */
#include "standin/sign_in_server.h"

#include "standin/state_store.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

// Both delays count from the moment of connection. The scan has to come first, because the
// automatic confirmation does not skip it and would be turned down.
constexpr int autoScanMs = 3000;
constexpr int autoConfirmMs = 6000;

} // namespace

SignInServer::SignInServer(StateStore &store, std::function<QJsonObject(const QString &)> userJson,
                           const Options &options, QObject *parent)
    : QObject(parent), m_store(store), m_userJson(std::move(userJson)), m_options(options),
      m_server(QStringLiteral("varuno-standin"), QWebSocketServer::NonSecureMode)
{
    connect(&m_server, &QWebSocketServer::newConnection, this, &SignInServer::accept);
}

bool SignInServer::listen(quint16 port, QString &error)
{
    // Port 0 lets the system pick a free port, which port() then reports.
    if (!m_server.listen(QHostAddress::LocalHost, port)) {
        error = m_server.errorString();
        return false;
    }
    return true;
}

quint16 SignInServer::port() const
{
    return m_server.serverPort();
}

QString SignInServer::newCode()
{
    // Random, so one desktop cannot guess another's code and sign in as its scanner.
    const quint64 value = QRandomGenerator::system()->generate64();
    // Padding keeps the length fixed: a value of 0x1f becomes fourteen zeros followed by 1F.
    return QStringLiteral("VRN-%1").arg(QString::number(value, 16).toUpper().rightJustified(16, u'0'));
}

void SignInServer::send(QWebSocket *socket, int type, const QJsonValue &content)
{
    const QJsonObject message{{"type", type}, {"content", content}};
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void SignInServer::sendCode(QWebSocket *socket)
{
    // The previous code stops working at once, since find() compares with the stored one alone.
    Session &session = m_sessions[socket];
    session.code = newCode();
    session.scannedUser.clear();
    send(socket, 0, session.code);
}

void SignInServer::accept()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QWebSocket *socket = m_server.nextPendingConnection()) {
        Session &session = m_sessions[socket];
        session.socket = socket;
        session.opened = QDateTime::currentMSecsSinceEpoch();
        connect(socket, &QWebSocket::textMessageReceived, socket, [socket](const QString &text) {
            if (text == u"ping")
                socket->sendTextMessage(QStringLiteral("pong"));
        });
        // The socket is still emitting its signal here, so its deletion is left to the event loop.
        // The refresh timer is its child and goes with it.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_sessions.remove(socket);
            socket->deleteLater();
        });
        if (m_options.codeLifetimeSec > 0) {
            session.refresh = new QTimer(socket);
            session.refresh->setInterval(m_options.codeLifetimeSec * 1000);
            connect(session.refresh, &QTimer::timeout, socket, [this, socket] {
                // A scanned code is kept past its lifetime, so that the confirmation can still
                // find it.
                if (m_sessions.value(socket).scannedUser.isEmpty())
                    sendCode(socket);
            });
            session.refresh->start();
        }
        sendCode(socket);
        if (m_options.autoSignIn) {
            // The code is copied so that both steps stay with this connection; an empty code would
            // pick whichever is newest by then. With the socket as context, the timers do nothing
            // once it is gone.
            const QString code = session.code;
            QTimer::singleShot(autoScanMs, socket, [this, code] { scan(code, m_options.autoUserId); });
            QTimer::singleShot(autoConfirmMs, socket, [this, code] { confirm(code, {}, false); });
        }
    }
}

// Finds an open session by code, ignoring case, or the one opened last when the code is empty: of
// two opened at 100 and 200 the second is returned. The pointer refers into m_sessions and must
// not be kept across an insertion or removal there.
SignInServer::Session *SignInServer::find(const QString &code)
{
    Session *newest = nullptr;
    for (Session &session : m_sessions) {
        if (!session.socket || session.code.isEmpty())
            continue;
        if (!code.isEmpty() && session.code.compare(code, Qt::CaseInsensitive) == 0)
            return &session;
        if (code.isEmpty() && (!newest || session.opened > newest->opened))
            newest = &session;
    }
    return newest;
}

QString SignInServer::scan(const QString &code, const QString &userId)
{
    Session *session = find(code);
    if (!session)
        return QStringLiteral("no open sign-in with this code");
    const QString user = userId.isEmpty() ? m_options.autoUserId : userId;
    // The user must exist before m_userJson looks it up for the message.
    m_store.ensureUser(user);
    session->scannedUser = user;
    send(session->socket, 1, m_userJson(user));
    return {};
}

QString SignInServer::confirm(const QString &code, const QString &userId, bool skipScan)
{
    Session *session = find(code);
    if (!session)
        return QStringLiteral("no open sign-in with this code");
    // A user set by the scan wins over the userId argument, which counts only when the scan is
    // skipped.
    QString user = session->scannedUser;
    if (user.isEmpty()) {
        // A phone cannot confirm what it has not scanned; tests may ask for it anyway.
        if (!skipScan)
            return QStringLiteral("the code has not been scanned");
        user = userId.isEmpty() ? m_options.autoUserId : userId;
        m_store.ensureUser(user);
    }
    send(session->socket, 2, m_store.issueToken(user));
    // The code is spent; a second confirmation must not hand out another session.
    session->code.clear();
    session->scannedUser.clear();
    // With scannedUser cleared, the timer would take the session for an unscanned one and send it
    // a new code.
    if (session->refresh)
        session->refresh->stop();
    return {};
}

QJsonArray SignInServer::sessions() const
{
    QJsonArray list;
    for (const Session &session : m_sessions) {
        if (!session.socket || session.code.isEmpty())
            continue;
        list.append(QJsonObject{
            {"code", session.code}, {"scanned", !session.scannedUser.isEmpty()}, {"userid", session.scannedUser}});
    }
    return list;
}
