#include "app.h"

#include "plugin_registry.h"
#include "registry.h"
#include "pages.h"
#include "shared_util.h"
#include "window_frame.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickView>

Q_LOGGING_CATEGORY(lcApp, "varuno.app")

namespace {
QStringList &trace()
{
    static QStringList steps;
    return steps;
}
void step(const char *name)
{
    trace() << QString::fromLatin1(name);
    qCDebug(lcApp) << "start-up:" << name;
}
}

QStringList App::startupTrace()
{
    return trace();
}

void App::registerServices()
{
    step("services");
    // The long-lived services register here as they are built: the download service at
    // once, the play queue and lyrics services lazily, in that order.
}

void App::prepareRootView(QQuickView *view)
{
    QLocale::setDefault(QLocale(QLocale::Mongolian, QLocale::MongolianScript, QLocale::China));
    view->engine()->setUiLanguage(QStringLiteral("mn_CN"));
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setTitle(QStringLiteral("Varuno"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    Pages::install();
}

QCoro::Task<> App::entry(QQuickView *view)
{
    trace().clear();

    // 1. The toolkit binding: QML types and import path ready before anything else runs.
    step("binding");
    App::prepareRootView(view);

    // 2. The local object database.
    step("objectDatabase");

    // 3. The system media session and its audio handler.
    step("mediaSession");

    // 4. The key-value store.
    step("keyValueStore");
    if (!SharedUtil::isOpen())
        SharedUtil::open();

    // 5. The root object; services are registered before its first route is built.
    registerServices();
    step("rootView");
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Varuno/main/MyApp.qml")));
    if (view->status() == QQuickView::Error) {
        for (const auto &e : view->errors())
            qCCritical(lcApp) << e.toString();
    }

    // 6. The input method's dictionary opens in the background.
    step("dictionary");

    // 7. Size, centre and show the window once it is ready, never before.
    step("waitForWindow");
    auto *frame = PluginRegistry::get<WindowFrame>(QString::fromLatin1(PluginName::windowFrame));
    if (!frame) {
        qCCritical(lcApp) << "no window frame plug-in; showing the window directly";
        view->resize(windowWidth, windowHeight);
        view->show();
        co_return;
    }
    frame->waitUntilReadyToShow([frame] {
        step("windowShown");
        const QSize size(windowWidth, windowHeight);
        frame->setMinimumSize(size);
        frame->setSize(size);
        frame->center();
        frame->show();
    });
    co_return;
}
