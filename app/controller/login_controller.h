#pragma once

#include "bo/user_bo.h"
#include "controller/base_controller.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppConfig;
class Controllers;
class GetUtil;
class QWebSocket;
class UrlOpener;
class UserUtil;

// The QR sign-in: a WebSocket to the sign-in endpoint that sends the code to show (type 0),
// the user who scanned it (type 1) and, once confirmed, the session token (type 2). The value
// is the code in stage 0 and the scanning user's avatar in stage 1.
class LoginController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the sign-in dialog")
    Q_PROPERTY(int stage READ stage NOTIFY stateChanged)
    Q_PROPERTY(bool agreed READ agreed WRITE setAgreed NOTIFY agreedChanged)
public:
    // Frames and tokens beyond these are not a sign-in: the socket refuses bigger frames.
    static constexpr qint64 maxFrameBytes = 64 * 1024;
    static constexpr int maxTokenLength = 4096;
    static constexpr int pingIntervalMs = 50000;

    LoginController(AppConfig *config, UserUtil *user, QObject *parent = nullptr);
    ~LoginController() override;

    int stage() const { return m_stage; }
    bool agreed() const { return m_agreed; }
    void setAgreed(bool agreed);

    void onInit() override;
    void onClose() override;
    // Opens (or reopens) the connection; the refresh button runs it.
    Q_INVOKABLE void connectSocket();
    // One text frame as the server sent it.
    void handleFrame(const QString &frame);

Q_SIGNALS:
    void agreedChanged();
    // A type-2 frame signed the user in; the dialog closes.
    void signedIn();

private:
    void dropSocket();

    AppConfig *m_config;
    UserUtil *m_session;
    QPointer<QWebSocket> m_socket;
    QTimer m_pingTimer;
    int m_stage = 0;
    bool m_agreed = true;
    std::optional<UserBo> m_user;
};

// The sign-in dialog's program-wide side: opened and awaited by whoever needs a signed-in
// user; its controller lives while it is open.
class LoginDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(LoginController *controller READ controller NOTIFY shownChanged)
public:
    LoginDialog(Controllers *controllers, AppConfig *config, UserUtil *user, GetUtil *dialogs, UrlOpener *opener,
                QObject *parent = nullptr);
    static constexpr const char *owner = "loginDialog";

    bool shown() const { return m_controller != nullptr; }
    LoginController *controller() const { return m_controller; }
    // Shows the dialog (or joins the one open) and returns when it has closed.
    QCoro::Task<> open();
    Q_INVOKABLE void show() { open(); }
    Q_INVOKABLE void close();
    // The "scan_loss_help" message.
    Q_INVOKABLE void showScanLossHelp();
    Q_INVOKABLE void openUrl(const QString &settingKey);

Q_SIGNALS:
    void shownChanged();
    void closed();

private:
    Controllers *m_controllers;
    AppConfig *m_config;
    UserUtil *m_user;
    GetUtil *m_dialogs;
    UrlOpener *m_opener;
    QPointer<LoginController> m_controller;
};
