/*
 * Wires the program together. The constructor makes the parts needed from the start, while
 * playback, downloads and what builds on them come from accessors that create on first call and
 * then return the same object. Objects passed to keep() land in m_owned, whose order decides
 * teardown; the raw member pointers only refer to them. Refused writes from settings, database and
 * downloads meet in one flag and one rate-limited notice. attach() and of() carry the whole to QML
 * through a property of the engine.
 */
#include "main/services.h"

#include <QCoreApplication>

#include "api/answer_store.h"
#include "api/api_network.h"
#include "api/connectivity.h"
#include "api/providers.h"
#include "component/song_actions.h"
#include "component/window_controls.h"
#include "controller/album_dialogs.h"
#include "controller/controllers.h"
#include "controller/home_controller.h"
#include "controller/jump_bo_ext.h"
#include "controller/login_controller.h"
#include "controller/navigation.h"
#include "controller/playing.h"
#include "controller/share_controller.h"
#include "controller/update_controller.h"
#include "menksoft/app_strings.h"
#include "controller/update_dialog.h"
#include "db/object_db.h"
#include "session/app_config.h"
#include "main/pages.h"
#include "main/registry.h"
#include "main/router.h"
#include "page/download_actions.h"
#include "platform/credential_store.h"
#include "platform/mpris_media_session.h"
#include "controller/desktop_keys.h"
#include "platform/desktop_notifications.h"
#include "service/song_notifier.h"
#include "platform/mpv_audio_player.h"
#include "platform/package_info.h"
#include "platform/path_provider.h"
#include "platform/plugin_registry.h"
#include "platform/url_opener.h"
#include "platform/window_frame.h"
#include "service/download_service.h"
#include "service/lrc_service.h"
#include "service/play_service.h"
#include "service/seek_bar_controller.h"
#include "service/varuno_audio_handler.h"
#include "util/get_util.h"
#include "util/image_cache.h"
#include "session/shared_util.h"
#include "util/toast_util.h"
#include "session/user_util.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcServices, "varuno.services")

namespace {
// attach() writes this property and of() reads it.
constexpr const char *engineProperty = "varunoServices";

// Null when the runner gave no plug-ins, which leads the caller to its fallback.
template<typename T>
T *plugin(const PluginRegistry *plugins, const char *name)
{
    return plugins ? plugins->get<T>(name) : nullptr;
}
}

Services::Services(ServicesConfig config, QObject *parent) : QObject(parent), m_setup(std::move(config))
{
    // config has been moved from by now, so values are read from m_setup.
    const PluginRegistry *plugins = m_setup.plugins;
    // The platform: what the runner registered, else a plain one of our own.
    m_urlOpener = plugin<UrlOpener>(plugins, PluginName::urlOpener);
    // Only a fallback made here goes through keep(). A plug-in from the runner is borrowed and is
    // not deleted with these services.
    if (!m_urlOpener)
        m_urlOpener = keep(new UrlOpener());
    m_paths = plugin<PathProvider>(plugins, PluginName::pathProvider);
    if (!m_paths)
        m_paths = keep(new PathProvider());
    m_packageInfo = plugin<PackageInfo>(plugins, PluginName::packageInfo);
    if (!m_packageInfo)
        m_packageInfo = keep(new PackageInfo());
    // These three have no fallback and may stay null, also where they are passed on below.
    m_credentials = plugin<CredentialStore>(plugins, PluginName::credentialStore);
    m_windowFrame = plugin<WindowFrame>(plugins, PluginName::windowFrame);
    m_mediaSession = plugin<MprisMediaSession>(plugins, PluginName::mediaSession);

    // Settings and the session.
    m_config = keep(new AppConfig());
    // Parts held by unique_ptr are destroyed as members, after the destructor body has emptied
    // m_owned. Kept objects can therefore use them to their end, but not the other way round: by
    // then the kept ones are gone.
    m_settings = std::make_unique<SharedUtil>(m_setup.settingsPath);
    m_user = keep(new UserUtil(m_settings.get(), m_credentials));
    m_dialogs = keep(new GetUtil());
    m_toasts = keep(new ToastUtil());
    m_imageCache = std::make_unique<ImageCacheFactory>();

    // The service's API; sign-in is reached once its dialog exists below.
    m_network = keep(new ApiNetwork(BaseApiProvider::timeoutMs));
    m_apiContext = std::make_unique<ApiContext>();
    m_apiContext->network = m_network;
    m_apiContext->config = m_config;
    m_apiContext->settings = m_settings.get();
    m_apiContext->user = m_user;
    m_apiContext->dialogs = m_dialogs;
    m_apiContext->toasts = m_toasts;
    m_apiContext->opener = m_urlOpener;
    m_apiContext->appVersion = m_packageInfo->version();
    m_answers = std::make_unique<AnswerStore>(m_paths->cacheDir() + QStringLiteral("/answers"));
    m_apiContext->answers = m_answers.get();
    m_connectivity = keep(new Connectivity(m_network->manager()));
    m_connectivity->setProbeUrl(QUrl(m_config->apiBaseUrl()));
    m_apiContext->connectivity = m_connectivity;
    m_api = std::make_unique<ApiProviders>(m_apiContext.get());

    // The object database opens later (openDatabase), before anything reads it.
    m_db = keep(new ObjectDb());
    // The flag is set even while notices are still off, so a refusal during startup is reported
    // once startStorageNotices() runs.
    m_settings->setWriteFailedHandler([this] {
        m_storageRefused = true;
        tellStorageRefused();
    });
    connect(m_db, &ObjectDb::writeFailed, this, [this] {
        m_storageRefused = true;
        tellStorageRefused();
    });

    // Navigation and the dialogs' owners.
    m_registry = keep(new Registry());
    m_controllers = std::make_unique<Controllers>(m_registry, m_user);
    m_loginDialog = keep(new LoginDialog(m_controllers.get(), m_config, m_user, m_dialogs, m_urlOpener));
    // Must be set before Pages is made, which takes this function just below.
    m_apiContext->signIn = [login = m_loginDialog]() -> QCoro::Task<> { return login->open(); };
    m_router = keep(new Router(m_controllers.get()));
    m_pages = std::make_unique<Pages>(m_router, m_user, m_apiContext->signIn);
    m_navigation = keep(new Navigation(m_pages.get(), m_router, m_urlOpener, m_config));
    // playQueue() passes a function and not the service, so no player is created here and the
    // database may still be closed.
    m_jumps = std::make_unique<JumpBoExt>(m_pages.get(), m_urlOpener, m_user, playQueue());
    m_shareDialog = keep(new ShareDialog(m_controllers.get(), m_api->song()));
    UpdateController::Collaborators download;
    download.network = m_network;
    download.paths = m_paths;
    download.opener = m_urlOpener;
    download.toasts = m_toasts;
    m_updateDialog = keep(new UpdateDialog(m_controllers.get(), download, m_config));
    m_albumDialogs = keep(new AlbumDialogs(m_controllers.get(), m_api->album()));
    m_windowControls = keep(new WindowControls(m_windowFrame));
    m_songActions = keep(new SongActions(playQueue()));

    // Back in reach, the screen shown asks again instead of showing what was kept.
    connect(m_connectivity, &Connectivity::restored, this, [router = m_router] {
        // Only the top route reloads. A page with no controller, or with one that is not a
        // BaseController, is left as it is.
        if (!router->stack().isEmpty())
            if (auto *shown = qobject_cast<BaseController *>(router->stack().last().controller))
                shown->reload();
    });
    // Routes get the whole of Services, so this follows the parts made above. Router::start() can
    // open nothing before both the routes and the initial route are set.
    m_router->setRoutes(Pages::routes(*this));
    m_router->setInitialRoute(Pages::tabHome);
    // Sign-out first returns to a fresh home tab above the first route.
    m_user->setNavigateHome([pages = m_pages.get()]() -> QCoro::Task<> {
        // Under the rule of Router::offAll(), this stops at the bottom route: with home and an
        // album open, the album goes and the first home and the new one remain.
        return pages->offAll(VarunoPage::tabHome, [](int index, const Router::Opened &) { return index == 0; });
    });
}

Services::~Services()
{
    // Everything still waiting (a dialog, the sign-in, a call on its way) runs to its end
    // now, while all it touches still exists: a coroutine left suspended is never freed.
    // Closing one may open another (a failed call's notice, then the sign-in), and waiters
    // resume through queued signals, so a few rounds.
    for (int round = 0; round < 4; ++round) {
        // Each step is followed by a delivery of posted events, so waiters resume before the next
        // step. Dialogs close first, then calls are cancelled.
        m_loginDialog->close();
        m_dialogs->closeAll();
        QCoreApplication::sendPostedEvents();
        m_network->cancelAll();
        QCoreApplication::sendPostedEvents();
        // Stops early once no dialog has reopened; the limit of four keeps shutdown from looping
        // for ever.
        if (m_dialogs->openCount() == 0 && !m_loginDialog->shown())
            break;
    }
    // Reverse order: lyrics and the seek bar let go of the queue, the queue releases the
    // player (libmpv shuts down), then downloads stop, the dialogs' controllers close, and
    // the session and settings go last.
    while (!m_owned.empty())
        m_owned.pop_back();
}

bool Services::openDatabase()
{
    // A repeated call changes nothing and succeeds.
    if (m_db->isOpen())
        return true;
    QString path = m_setup.databasePath;
    if (path.isEmpty())
        path = m_paths->applicationSupportDir() + QStringLiteral("/varuno.db");
    if (m_db->open(path))
        return true;
    // Only a damaged file is moved aside. After any other failure it stays where it is and the run
    // goes on without a database.
    if (!m_db->damaged()) {
        qCCritical(lcServices).noquote() << "the local database is unavailable:" << m_db->error();
        return false;
    }
    // An unreadable file would leave the whole run unable to keep the queue or downloads:
    // it is kept aside for whoever wants it back, and the run starts with a new one.
    const QString why = m_db->error();
    // The reason was read before this, since moving the file and opening again may change the
    // error. If the move fails, the second open is not tried.
    const QString kept = m_db->moveAside();
    if (kept.isEmpty() || !m_db->open(path)) {
        qCCritical(lcServices).noquote() << "the local database is unavailable:" << why;
        return false;
    }
    qCCritical(lcServices).noquote() << why << "- it was kept as" << kept << "and a new database started";
    m_databaseStartedAfresh = true;
    return true;
}

VarunoAudioHandler *Services::audioHandler()
{
    // The handler and the play queue need each other: play() passes this handler to PlayService,
    // and the handler gets only a function back to the queue. That breaks the circle, as long as
    // the handler does not call it while being built.
    if (!m_audioHandler)
        m_audioHandler = keep(new VarunoAudioHandler(playQueue()));
    return m_audioHandler;
}

DownloadService *Services::downloads()
{
    if (!m_downloads) {
        DownloadService::Options options;
        options.downloadsDir = m_paths->downloadsDir();
        options.stallTimeoutMs = m_setup.downloadStallTimeoutMs;
        options.fileCheckIntervalMs = m_setup.downloadFileCheckIntervalMs;
        m_downloads = keep(new DownloadService(m_db, m_api->song(), m_network, options));
        // A download file that cannot be written counts like a refused database write and shares
        // its notice and gap.
        connect(m_downloads, &DownloadService::fileRefused, this, [this] {
            m_storageRefused = true;
            tellStorageRefused();
        });
    }
    return m_downloads;
}

DownloadActions *Services::downloadActions()
{
    // The arguments are made and kept before the new object is. downloads() thus sits earlier in
    // m_owned and outlives what uses it; the other accessors rely on the same order.
    if (!m_downloadActions)
        m_downloadActions = keep(new DownloadActions(downloads(), playQueue(), m_dialogs, m_toasts, m_urlOpener));
    return m_downloadActions;
}

Playing *Services::playing()
{
    if (!m_playing) {
        PlayingController::Collaborators page;
        page.albumApi = m_api->album();
        page.albumDialogs = m_albumDialogs;
        page.dialogs = m_dialogs;
        page.toasts = m_toasts;
        page.downloads = downloads();
        // Gives nothing to wait for, unlike the API context's signIn, which returns a task.
        page.signIn = [login = m_loginDialog] { login->show(); };
        m_playing = keep(new Playing(m_controllers.get(), page));
    }
    return m_playing;
}

DesktopKeys *Services::desktopKeys()
{
    // Also creates the now-playing side and, through it, the downloads.
    if (!m_desktopKeys)
        m_desktopKeys = keep(new DesktopKeys(playQueue(), m_navigation, playing(), m_router));
    return m_desktopKeys;
}

SongNotifier *Services::songNotifier()
{
    if (!m_songNotifier) {
        // Kept before the notifier that uses it, so it is deleted after it.
        auto *notifications = keep(
            new DesktopNotifications(QStringLiteral("Varuno"), QGuiApplication::desktopFileName()));
        auto *pictures = m_imageCache->create(this);
        m_songNotifier = keep(new SongNotifier(audioHandler(), notifications, pictures));
    }
    return m_songNotifier;
}

PlayService *Services::play()
{
    // m_play is set only at the end, so nothing created on the way may call its PlayQueue
    // function: that would enter here again and build a second player.
    if (!m_play) {
        m_player = m_setup.makePlayer ? m_setup.makePlayer() : new MpvAudioPlayer(m_config->audioOutput());
        // Kept before PlayService, so the queue is deleted while its player still exists.
        keep(m_player);
        PlayService::Collaborators with;
        with.player = m_player;
        with.db = m_db;
        with.downloads = downloads();
        with.session = audioHandler();
        with.settings = m_settings.get();
        with.config = m_config;
        with.user = m_user;
        with.dialogs = m_dialogs;
        with.opener = m_urlOpener;
        with.songApi = m_api->song();
        with.albumApi = m_api->album();
        with.connectivity = m_connectivity;
        with.toasts = m_toasts;
        m_play = keep(new PlayService(with));
    }
    return m_play;
}

PlayQueue Services::playQueue()
{
    // Each call returns the one service, creating it if needed. The function holds this, so it
    // must not be called after Services is gone.
    return [this] { return play(); };
}

LrcService *Services::lrc()
{
    // Asking for lyrics creates the queue and its player too; hasPlay() tells whether they exist
    // without doing so.
    if (!m_lrc)
        m_lrc = keep(new LrcService(play()));
    return m_lrc;
}

SeekBarController *Services::seekBar()
{
    // Like lrc(), this brings the queue into being and is deleted before it.
    if (!m_seekBar)
        m_seekBar = keep(new SeekBarController(play()));
    return m_seekBar;
}

void Services::attach(QQmlEngine *engine)
{
    // The property holds a bare pointer and keeps nothing alive. It has to be set before QML in
    // this engine asks of() for the services.
    engine->setProperty(engineProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

Services *Services::of(QJSEngine *engine)
{
    // A null engine, an unset property and an object of another type all end as null, which is
    // logged, so callers must expect null.
    auto *services = engine ? qobject_cast<Services *>(engine->property(engineProperty).value<QObject *>()) : nullptr;
    if (!services)
        qCCritical(lcServices) << "a QML engine without the program's services";
    return services;
}

QStringList Services::installerKinds() const
{
    // An empty list that was set is returned as it is; only an unset one falls back to the
    // system's own kinds.
    return m_setup.installerKinds.value_or(UpdateController::ownInstallerKinds());
}

void Services::startStorageNotices()
{
    // Set first, because tellStorageRefused() returns at once without it. A database that is not
    // open counts as a refusal, even if no write was tried.
    m_storageNotices = true;
    if (!m_db->isOpen())
        m_storageRefused = true;
    tellStorageRefused();
}

void Services::tellStorageRefused()
{
    if (!m_storageNotices || !m_storageRefused)
        return;
    // The timer is invalid until the first notice, which is therefore never held back. After one
    // at 0 s, a refusal at 10 s is dropped, not queued, and one at 30 s is shown.
    if (m_lastStorageNotice.isValid() && m_lastStorageNotice.elapsed() < storageNoticeGapMs)
        return;
    // Restarted only when a notice is shown, so a steady run of failures cannot keep pushing the
    // next one away.
    m_lastStorageNotice.start();
    m_toasts->show(Strings::get(QStringLiteral("cannot_save")));
}
