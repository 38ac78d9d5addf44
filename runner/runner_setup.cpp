#include "runner/runner_setup.h"

#include "platform/keychain_credential_store.h"
#include "platform/mpris_media_session.h"
#include "platform/package_info.h"
#include "platform/path_provider.h"
#include "platform/plugin_registry.h"
#include "platform/sqlite_plugin.h"
#include "platform/url_opener.h"
#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QNetworkProxyFactory>
#include <QQuickView>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace RunnerSetup {

void configureApplication(QGuiApplication &app)
{
    app.setApplicationName(QStringLiteral("varuno"));
    app.setApplicationVersion(QStringLiteral(VARUNO_VERSION));
    app.setDesktopFileName(QStringLiteral(VARUNO_BUNDLE_ID));
    app.setQuitOnLastWindowClosed(true);
    // API calls, pictures and downloads go through the desktop's proxy settings (environment,
    // or the desktop's own through libproxy); the audio player asks for its own per source.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

QQuickView *createMainWindow()
{
    auto *view = new QQuickView();
    view->setFlags(Qt::Window | Qt::FramelessWindowHint);
    view->setColor(Qt::white);
    // Content follows the window; App sets the real size before the window is shown.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    return view;
}

QStringList registerPlugins(PluginRegistry &plugins, QQuickView *window)
{
    auto *owner = window;
    // The order is fixed; the audio session has no Linux counterpart. The audio player and
    // the object database are made by App's services themselves.
    plugins.registerPlugin(QString::fromLatin1(PluginName::mediaSession), new MprisMediaSession(owner));
    auto *frame = new WindowFrame(window, owner);
    QObject::connect(window, &QQuickView::statusChanged, frame, [frame](QQuickView::Status s) {
        if (s == QQuickView::Ready)
            frame->markReady();
    });
    plugins.registerPlugin(QString::fromLatin1(PluginName::windowFrame), frame);
    plugins.registerPlugin(QString::fromLatin1(PluginName::packageInfo), new PackageInfo(owner));
    plugins.registerPlugin(QString::fromLatin1(PluginName::pathProvider), new PathProvider(owner));
    plugins.registerPlugin(QString::fromLatin1(PluginName::sqlite), new SqlitePlugin(owner));
    plugins.registerPlugin(QString::fromLatin1(PluginName::urlOpener), new UrlOpener(owner));
    plugins.registerPlugin(QString::fromLatin1(PluginName::credentialStore),
                           new KeychainCredentialStore(QStringLiteral(VARUNO_BUNDLE_ID), owner));
    return plugins.names();
}

}

#ifdef Q_OS_UNIX
namespace {
int signalPipe[2] = {-1, -1};
void onTerminationSignal(int)
{
    // Only what is safe in a signal handler: one byte to the loop's side of the pair.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}
}
#endif

void RunnerSetup::quitOnTerminationSignals()
{
#ifdef Q_OS_UNIX
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
#endif
}
