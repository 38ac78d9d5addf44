#include "runner_setup.h"

#include "keychain_credential_store.h"
#include "mpris_media_session.h"
#include "package_info.h"
#include "path_provider.h"
#include "plugin_registry.h"
#include "sqlite_plugin.h"
#include "url_opener.h"
#include "window_frame.h"

#include <QGuiApplication>
#include <QQuickView>

namespace RunnerSetup {

void configureApplication(QGuiApplication &app)
{
    app.setApplicationName(QStringLiteral("varuno"));
    app.setApplicationVersion(QStringLiteral(VARUNO_VERSION));
    app.setDesktopFileName(QStringLiteral(VARUNO_BUNDLE_ID));
    app.setQuitOnLastWindowClosed(true);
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

QStringList registerPlugins(QQuickView *window)
{
    auto *owner = window;
    // The order is fixed; the audio session has no Linux counterpart. The audio player and
    // the object database are made by App's services themselves.
    PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::mediaSession), new MprisMediaSession(owner));
    auto *frame = new WindowFrame(window, owner);
    QObject::connect(window, &QQuickView::statusChanged, frame, [frame](QQuickView::Status s) {
        if (s == QQuickView::Ready)
            frame->markReady();
    });
    PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::windowFrame), frame);
    PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::packageInfo), new PackageInfo(owner));
    PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::pathProvider), new PathProvider(owner));
    PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::sqlite), new SqlitePlugin(owner));
    PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::urlOpener), new UrlOpener(owner));
    PluginRegistry::registerPlugin(QString::fromLatin1(PluginName::credentialStore),
                                   new KeychainCredentialStore(QStringLiteral(VARUNO_BUNDLE_ID), owner));
    return PluginRegistry::names();
}

}
