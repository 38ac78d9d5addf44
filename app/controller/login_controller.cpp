#include "controller/login_controller.h"

#include "bo/login_tcp_bo.h"
#include "main/app_config.h"
#include "main/app_strings.h"
#include "main/registry.h"
#include "platform/url_opener.h"
#include "util/get_util.h"
#include "util/user_util.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcLogin, "varuno.login")

namespace {
int &pingInterval()
{
    static int ms = LoginController::pingIntervalMs;
    return ms;
}
} // namespace

LoginController::LoginController(QObject *parent) : BaseController(parent)
{
    m_pingTimer.setInterval(pingInterval());
    connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        if (m_socket)
            m_socket->sendTextMessage(QStringLiteral("ping"));
    });
}

LoginController::~LoginController()
{
    dropSocket();
}

void LoginController::setPingIntervalMs(int ms)
{
    pingInterval() = ms;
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
    dropSocket();
    setLoadState({}, LoadStatus::loading);

    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingFrameSize(quint64(maxFrameBytes));
    socket->setMaxAllowedIncomingMessageSize(quint64(maxFrameBytes));
    m_socket = socket;
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &frame) {
        if (socket == m_socket)
            handleFrame(frame);
    });
    const auto broken = [this, socket] {
        if (socket != m_socket)
            return;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->deleteLater();
        setLoadState({}, LoadStatus::error);
    };
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, broken);
    connect(socket, &QWebSocket::disconnected, this, broken);
    socket->open(QUrl(AppConfig::instance()->loginSocketUrl()));
    m_pingTimer.setInterval(pingInterval());
    m_pingTimer.start();
}

void LoginController::handleFrame(const QString &frame)
{
    const std::optional<LoginFrame> message = LoginFrame::read(frame);
    if (!message)
        return;
    QVariant next = value();
    switch (message->type) {
    case 0:
        m_stage = 0;
        next = message->code;
        break;
    case 1:
        m_user = message->user;
        m_stage = 1;
        next = m_user->photos;
        break;
    case 2: {
        // Only a real token for a user who scanned signs in: anything else would close the
        // dialog as if it had worked.
        const QString &token = message->token;
        if (token.trimmed().isEmpty() || token.size() > maxTokenLength || !m_user) {
            qCWarning(lcLogin) << "a sign-in confirmation without a usable token or user was ignored";
            return;
        }
        UserUtil::instance()->login(m_user->id, m_user->photos, token);
        setLoadState(next, LoadStatus::success);
        Q_EMIT signedIn();
        return;
    }
    default:
        break;
    }
    setLoadState(next, LoadStatus::success);
}

LoginDialog *LoginDialog::instance()
{
    static LoginDialog *self = new LoginDialog();
    return self;
}

LoginDialog *LoginDialog::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QCoro::Task<> LoginDialog::open()
{
    if (!m_controller) {
        m_controller = BaseController::bind<LoginController>(QString(), QString::fromLatin1(owner));
        connect(m_controller, &LoginController::signedIn, this, &LoginDialog::close, Qt::QueuedConnection);
        Q_EMIT shownChanged();
    }
    co_await qCoro(this, &LoginDialog::closed);
}

void LoginDialog::close()
{
    if (!m_controller)
        return;
    // The view lets go of the controller before it is deleted.
    m_controller = nullptr;
    Q_EMIT shownChanged();
    BaseController::closeOwnedBy(QString::fromLatin1(owner));
    Registry::instance().removeOwnedBy(QString::fromLatin1(owner));
    Q_EMIT closed();
}

void LoginDialog::showScanLossHelp()
{
    DialogOptions o;
    o.onConfirm = GetUtil::close();
    o.textConfirm = Strings::get(QStringLiteral("know"));
    GetUtil::defaultMongolDialog(Strings::get(QStringLiteral("scan_version_help")), o);
}

void LoginDialog::openUrl(const QString &settingKey)
{
    UrlOpener::openWebPage(QUrl(AppConfig::instance()->value(settingKey)));
}
