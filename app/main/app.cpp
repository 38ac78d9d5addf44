#include "main/app.h"
#include "api/api_network.h"

#include "ime_input/db.h"
#include "main/app_link.h"
#include "main/pages.h"
#include "controller/desktop_keys.h"
#include "platform/mpris_media_session.h"
#include "platform/window_frame.h"
#include "service/download_service.h"
#include "service/song_notifier.h"
#include "service/varuno_audio_handler.h"
#include "util/image_cache.h"
#include "util/picture_provider.h"
#include "util/toast_util.h"
#include "menksoft/app_strings.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QResource>
#include <QStandardPaths>
#include <QTimer>

// Generated with the QML module; naming it links the registration into every program.
void qml_register_types_Varuno();

Q_LOGGING_CATEGORY(lcApp, "varuno.app")

namespace {
void step(QStringList &trace, const char *name)
{
    trace << QString::fromLatin1(name);
    qCDebug(lcApp) << "start-up:" << name;
}
}

void App::openLink(Services *services, const AppLink &link)
{
    qCInfo(lcApp).noquote() << "opening" << link.text;
    services->pages()->to(link.page, link.params);
}

App::App(QQuickView *view, ServicesConfig config)
    : m_view(view), m_services(std::make_unique<Services>(std::move(config)))
{
}

App::~App() = default;

void App::loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (const char *file :
         {":/fonts/OnonSans.ttf", ":/fonts/MenkQagan.ttf", ":/fonts/VarunoIcons.ttf", ":/fonts/VarunoSans.ttf"}) {
        // The fonts are stored uncompressed in the program: handing their bytes over in place
        // keeps one copy in memory rather than a second one read from the resource.
        const QResource resource(QString::fromLatin1(file));
        const bool inPlace = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression;
        const int id = inPlace ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                           reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
                               : QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id < 0)
            qCWarning(lcApp) << "font could not be loaded:" << file;
    }
    QFont font(QStringLiteral("OnonSans"));
    // Latin letters and digits come from our own font too, never from whatever the system has.
    font.setFamilies({QStringLiteral("OnonSans"), QStringLiteral("Varuno Sans")});
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

void App::prepareRootView(QQuickView *view, Services *services)
{
    volatile auto registration = &qml_register_types_Varuno;
    Q_UNUSED(registration)
    loadFonts();
    // Every control is drawn by our own theme: one style's QML and plug-ins are all that load.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    view->engine()->setNetworkAccessManagerFactory(services->imageCache());
    view->engine()->addImageProvider(QStringLiteral("picture"), new PictureProvider);
    services->attach(view->engine());
    QLocale::setDefault(QLocale(QLocale::Mongolian, QLocale::MongolianScript, QLocale::China));
    view->engine()->setUiLanguage(QStringLiteral("mn_CN"));
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setTitle(QStringLiteral("Varuno"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
}

QCoro::Task<> App::entry(std::optional<AppLink> link)
{
    m_trace->clear();
    QQuickView *view = m_view;

    // The toolkit binding: QML types and import path ready before anything else runs.
    step(*m_trace, "binding");
    prepareRootView(view, m_services.get());

    // The local object database.
    step(*m_trace, "objectDatabase");
    m_services->openDatabase();

    // The system media session and its audio handler.
    step(*m_trace, "mediaSession");
    if (auto *session = m_services->mediaSession()) {
        if (auto *frame = m_services->windowFrame())
            session->setRaiser([frame] { frame->raise(); });
        session->start(m_services->audioHandler());
    }
    m_services->songNotifier()->setAway(
        [view] { return !view->isActive() || (view->windowStates() & Qt::WindowMinimized); });

    // The key-value store, opened with the services.
    step(*m_trace, "keyValueStore");

    // The root object; the download service starts before its first route is built, the
    // play queue and lyrics services wait for their first use.
    step(*m_trace, "services");
    m_services->downloads();
    step(*m_trace, "rootView");
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Varuno/main/MyApp.qml")));
    if (view->status() == QQuickView::Error) {
        for (const auto &e : view->errors())
            qCCritical(lcApp) << e.toString();
    }

    // The input method's dictionary opens without holding up the first frames. Its
    // connection belongs to this thread, so the work is queued rather than moved away.
    step(*m_trace, "dictionary");
    QTimer::singleShot(0, qApp, [] { ime::db().init(); });

    // Size, centre and show the window once it is ready, never before; a link's screen
    // opens over the first one after that.
    step(*m_trace, "waitForWindow");
    auto *frame = m_services->windowFrame();
    if (!frame) {
        qCCritical(lcApp) << "no window frame plug-in; showing the window directly";
        view->resize(windowWidth, windowHeight);
        view->show();
        if (link)
            openLink(m_services.get(), *link);
        co_return;
    }
    // One turn of the event loop first: the calls the first screen has just made start on
    // it, and then leave while the window draws its first frame instead of after it. Links
    // handed over meanwhile queue behind this (see activate).
    auto show = [frame, link, view, services = QPointer<Services>(m_services.get()), trace = m_trace] {
        if (!services)
            return;
        step(*trace, "windowShown");
        const QSize size(windowWidth, windowHeight);
        frame->setMinimumSize(size);
        // The size and place the listener left it in last time, else the first-run ones.
        frame->rememberGeometry(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                + QStringLiteral("/window.ini"));
        if (!frame->restoreGeometry()) {
            frame->setSize(size);
            frame->center();
        }
        frame->showRestored();
        // Said once, when there is a window to say it in.
        if (services->databaseStartedAfresh())
            services->toasts()->show(Strings::get(QStringLiteral("system_error")));
        services->startStorageNotices();
        services->songNotifier()->arm();
        if (link)
            openLink(services, *link);
    };
    QMetaObject::invokeMethod(
        qApp, [frame, show] { frame->waitUntilReadyToShow(show); }, Qt::QueuedConnection);
    co_return;
}

void App::activate(const QStringList &links)
{
    auto *frame = m_services->windowFrame();
    if (links.size() > linksLookedAt)
        qCWarning(lcApp) << "a call with" << links.size() << "links: only the last" << linksLookedAt << "are read";
    for (qsizetype i = links.size() - 1; i >= 0 && i >= links.size() - linksLookedAt; --i) {
        QString why;
        if (auto link = AppLink::parse(links[i], &why)) {
            m_pendingLink = std::move(link);
            break;
        }
        qCWarning(lcApp).noquote() << "ignoring the link" << links[i].left(200) << ":" << why;
    }
    if (m_activationQueued)
        return;
    m_activationQueued = true;
    QPointer<Services> services(m_services.get());
    auto open = [this, frame, services] {
        if (!services)
            return;
        m_activationQueued = false;
        if (frame)
            frame->raise();
        if (const std::optional<AppLink> link = std::exchange(m_pendingLink, std::nullopt))
            openLink(services, *link);
    };
    // Before the window is first shown, the links wait for it (they follow its first screen);
    // queued like the first showing, so they never overtake it.
    if (frame)
        QMetaObject::invokeMethod(
            qApp, [frame, open] { frame->waitUntilReadyToShow(open); }, Qt::QueuedConnection);
    else
        open();
}
