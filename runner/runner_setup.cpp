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
#include <QNetworkProxyFactory>
#include <QQuickView>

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
