#include "app.h"

#include "plugin_registry.h"
#include "registry.h"
#include "pages.h"
#include "shared_util.h"
#include "window_frame.h"

#include "db.h"
#include "download_service.h"
#include "lrc_service.h"
#include "play_service.h"
#include "object_db.h"
#include "mpris_media_session.h"
#include "varuno_audio_handler.h"
#include "image_cache.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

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
    // The download service at once (it starts its own work), the play queue and lyrics
    // services lazily, in that order.
    auto &registry = Registry::instance();
    if (!registry.isRegistered<DownloadService>())
        registry.put(new DownloadService());
    if (!registry.isRegistered<PlayService>())
        registry.lazyPut<PlayService>([] { return new PlayService(); });
    if (!registry.isRegistered<LrcService>())
        registry.lazyPut<LrcService>([] { return new LrcService(); });
}

void App::loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (const char *file : {":/fonts/OnonSans.ttf", ":/fonts/MenkQagan.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            qCWarning(lcApp) << "font could not be loaded:" << file;
    }
    QFont font(QStringLiteral("OnonSans"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

void App::prepareRootView(QQuickView *view)
{
    loadFonts();
    static ImageCacheFactory imageCache;
    view->engine()->setNetworkAccessManagerFactory(&imageCache);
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
    if (!ObjectDb::instance()->isOpen() && !ObjectDb::instance()->open())
        qCCritical(lcApp).noquote() << "the local database is unavailable:" << ObjectDb::instance()->error();

    // 3. The system media session and its audio handler.
    step("mediaSession");
    if (!audioHandler)
        audioHandler = new VarunoAudioHandler(qApp);
    if (auto *session = PluginRegistry::get<MprisMediaSession>(QString::fromLatin1(PluginName::mediaSession)))
        session->start(audioHandler);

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

    // 6. The input method's dictionary opens without holding up the first frames. Its
    // connection belongs to this thread, so the work is queued rather than moved away.
    step("dictionary");
    QTimer::singleShot(0, qApp, [] { ime::db().init(); });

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
