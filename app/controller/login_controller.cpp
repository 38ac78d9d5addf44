/*
 * Runs the QR sign-in over a WebSocket, together with the dialog around it. Opening the dialog
 * binds a controller, whose start opens the socket; frames then move the stage and the shown
 * value. An accepted confirmation stores the session and emits signedIn, which closes the dialog
 * and resumes whoever awaits it. One socket is current at a time, held in m_socket, and handlers
 * of a replaced socket do nothing.
 */
#include "controller/login_controller.h"

#include "bo/login_tcp_bo.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "controller/controllers.h"
#include "platform/url_opener.h"
#include "util/get_util.h"
#include "session/user_util.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcLogin, "varuno.login")

LoginController::LoginController(AppConfig *config, UserUtil *user, QObject *parent)
    : BaseController(parent), m_config(config), m_session(user)
{
    m_pingTimer.setInterval(pingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        // The timer outlives single sockets, so a tick may find none; after a broken connection it
        // keeps running and sends nothing.
        if (m_socket)
            m_socket->sendTextMessage(QStringLiteral("ping"));
    });
}

LoginController::~LoginController()
{
    dropSocket();
}

void LoginController::setAgreed(bool agreed)
{
    if (agreed == m_agreed)
        return;
    m_agreed = agreed;
    Q_EMIT agreedChanged();
}

void LoginController::onInit()
{
    connectSocket();
    BaseController::onInit();
}

void LoginController::onClose()
{
    m_pingTimer.stop();
    dropSocket();
    BaseController::onClose();
}

void LoginController::dropSocket()
{
    if (!m_socket)
        return;
    // Let go first: its closing event and any late frame must change nothing.
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
}

void LoginController::connectSocket()
{
    m_pingTimer.stop();
    // The old connection goes before the new one is made, so a refresh cannot leave two sockets
    // feeding the same state.
    dropSocket();
    setLoadState({}, LoadStatus::loading);

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Both limits are 65536 bytes. The message limit is needed as well, because one message may be
    // split over several frames.
    socket->setMaxAllowedIncomingFrameSize(quint64(maxFrameBytes));
    socket->setMaxAllowedIncomingMessageSize(quint64(maxFrameBytes));
    m_socket = socket;
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &frame) {
        if (socket == m_socket)
            handleFrame(frame);
    });
    // One failure can raise both error and disconnected. The first call clears m_socket, so the
    // second finds a mismatch and the error state is set once.
    const auto broken = [this, socket] {
        if (socket != m_socket)
            return;
        m_socket = nullptr;
        socket->disconnect(this);
        // This runs inside a signal of the socket itself, so deleting it directly would destroy
        // the sender in the middle of its emission.
        socket->deleteLater();
        setLoadState({}, LoadStatus::error);
    };
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, broken);
    connect(socket, &QWebSocket::disconnected, this, broken);
    socket->open(QUrl(m_config->loginSocketUrl()));
    m_pingTimer.setInterval(pingIntervalMs);
    m_pingTimer.start();
}

void LoginController::handleFrame(const QString &frame)
{
    const std::optional<LoginFrame> message = LoginFrame::read(frame);
    if (!message)
        return;
    // A frame of an unknown type keeps the current value, which is then set again as success.
    QVariant next = value();
    switch (message->type) {
    case 0:
        m_stage = 0;
        next = message->code;
        break;
    case 1:
        // Kept beyond this frame, because the confirmation carries the token but takes the id and
        // avatar from here.
        m_user = message->user;
        m_stage = 1;
        next = m_user->photos;
        break;
    case 2: {
        // Only a real token for a user who scanned signs in: anything else would close the
        // dialog as if it had worked.
        const QString &token = message->token;
        // A control character (NUL above all) would be stored cut short or corrupt.
        const bool control = std::any_of(token.begin(), token.end(),
                                         [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
        // A token of 4096 characters passes and one of 4097 does not. Trimming serves only the
        // emptiness test; the token is stored as received.
        if (token.trimmed().isEmpty() || token.size() > maxTokenLength || control || !m_user) {
            qCWarning(lcLogin) << "a sign-in confirmation without a usable token or user was ignored";
            return;
        }
        // Nobody is signed in before agreeing to the terms, whatever the socket says.
        if (!m_agreed) {
            qCWarning(lcLogin) << "a sign-in confirmation before the agreement was ticked was ignored";
            return;
        }
        // The session is stored before the state changes and signedIn goes out, so listeners
        // already find the user signed in.
        m_session->login(m_user->id, m_user->photos, token);
        setLoadState(next, LoadStatus::success);
        Q_EMIT signedIn();
        return;
    }
    default:
        break;
    }
    setLoadState(next, LoadStatus::success);
}

LoginDialog::LoginDialog(Controllers *controllers, AppConfig *config, UserUtil *user, GetUtil *dialogs,
                         UrlOpener *opener, QObject *parent)
    : QObject(parent), m_controllers(controllers), m_config(config), m_user(user), m_dialogs(dialogs), m_opener(opener)
{
}

QCoro::Task<> LoginDialog::open()
{
    // Listening first: whoever is told the dialog is shown may close it on the spot.
    auto closing = qCoro(this, &LoginDialog::closed);
    if (!m_controller) {
        m_controller = m_controllers->bind<LoginController>(QString(), QString::fromLatin1(owner), m_config, m_user);
        // Queued, because signedIn is emitted from inside handleFrame while close() gives the
        // controller up; the handler must return first.
        connect(m_controller, &LoginController::signedIn, this, &LoginDialog::close, Qt::QueuedConnection);
        Q_EMIT shownChanged();
    }
    co_await closing;
}

void LoginDialog::close()
{
    // A second close emits nothing, so closed() goes out once for each time the dialog was shown.
    if (!m_controller)
        return;
    // The view lets go of the controller before it is deleted.
    m_controller = nullptr;
    Q_EMIT shownChanged();
    m_controllers->closeOwnedBy(QString::fromLatin1(owner));
    // Emitted last: callers waiting in open() resume after the controller has been let go.
    Q_EMIT closed();
}

void LoginDialog::showScanLossHelp()
{
    DialogOptions o;
    o.onConfirm = m_dialogs->close();
    o.textConfirm = Strings::get(QStringLiteral("know"));
    m_dialogs->defaultMongolDialog(Strings::get(QStringLiteral("scan_version_help")), o);
}

void LoginDialog::openUrl(const QString &settingKey)
{
    if (m_opener)
        m_opener->openWebPage(QUrl(m_config->value(settingKey)));
}
