#pragma once

#include "controller/base_controller.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AlbumDialogs;
class AnswerStore;
class ApiNetwork;
class Connectivity;
class ApiProviders;
class AppConfig;
class AudioPlayer;
class Controllers;
class CredentialStore;
class DownloadActions;
class DownloadService;
class GetUtil;
class ImageCacheFactory;
class JumpBoExt;
class LoginDialog;
class LrcService;
class MprisMediaSession;
class DesktopKeys;
class SongNotifier;
class Navigation;
class ObjectDb;
class Pages;
class PackageInfo;
class PathProvider;
class PlayService;
class Playing;
class PluginRegistry;
class QJSEngine;
class QQmlEngine;
class Registry;
class Router;
class SeekBarController;
class ShareDialog;
class SongActions;
class SharedUtil;
class ToastUtil;
class UpdateDialog;
class UrlOpener;
class UserUtil;
class VarunoAudioHandler;
class WindowControls;
class WindowFrame;
struct ApiContext;

// What the program's services are built from; tests replace parts of it.
struct ServicesConfig
{
    // The object database file; empty for the application-data folder.
    QString databasePath;
    // The settings file; empty for settings.ini in the config folder.
    QString settingsPath;
    // Makes the audio player; unset for libmpv on the configured output.
    std::function<AudioPlayer *()> makePlayer;
    // The runner's platform plug-ins; what is missing is made here (URL opener, folders,
    // package info) or done without (credential store, window frame, media session).
    const PluginRegistry *plugins = nullptr;
    // How long a download may stall, and how often downloaded files are looked for.
    int downloadStallTimeoutMs = 30000;
    int downloadFileCheckIntervalMs = 5000;
    // The update installer kinds downloaded; unset for this system's own.
    std::optional<QStringList> installerKinds;
};

// The composition root: builds everything that holds state in dependency order, hands each
// part the collaborators it uses, owns them all, and deletes them in reverse order. The play
// queue and lyrics services (and so libmpv) are made on first use. QML reaches these parts
// through the singleton wrappers in qml_singletons.h, which ask the engine's root.
class Services : public QObject
{
    Q_OBJECT
public:
    explicit Services(ServicesConfig config = {}, QObject *parent = nullptr);
    ~Services() override;

    // Opens the object database; false (with the reason logged) when it cannot be used.
    bool openDatabase();
    // The database file could not be read at this start: it was moved aside and a new one made.
    bool databaseStartedAfresh() const { return m_databaseStartedAfresh; }
    // From the window's first showing on, the listener is told when the database cannot keep
    // what it is given (at most every storageNoticeGapMs); a refusal before that is told then.
    void startStorageNotices();
    static constexpr int storageNoticeGapMs = 30000;
    ObjectDb *db() const { return m_db; }

    // The platform.
    UrlOpener *urlOpener() const { return m_urlOpener; }
    PathProvider *paths() const { return m_paths; }
    PackageInfo *packageInfo() const { return m_packageInfo; }
    CredentialStore *credentials() const { return m_credentials; }
    WindowFrame *windowFrame() const { return m_windowFrame; }
    MprisMediaSession *mediaSession() const { return m_mediaSession; }

    // Settings, session, dialogs and notices.
    AppConfig *config() const { return m_config; }
    // The update installer kinds this program downloads.
    QStringList installerKinds() const;
    SharedUtil *settings() const { return m_settings.get(); }
    UserUtil *user() const { return m_user; }
    GetUtil *dialogs() const { return m_dialogs; }
    ToastUtil *toasts() const { return m_toasts; }

    // The service's API.
    ApiNetwork *network() const { return m_network; }
    Connectivity *connectivity() const { return m_connectivity; }
    AnswerStore *answers() const { return m_answers.get(); }
    ApiProviders *api() const { return m_api.get(); }
    const ApiContext *apiContext() const { return m_apiContext.get(); }

    // Navigation and the dialogs' owners.
    Registry *registry() const { return m_registry; }
    Controllers *controllers() const { return m_controllers.get(); }
    Router *router() const { return m_router; }
    Pages *pages() const { return m_pages.get(); }
    Navigation *navigation() const { return m_navigation; }
    const JumpBoExt *jumps() const { return m_jumps.get(); }
    LoginDialog *loginDialog() const { return m_loginDialog; }
    ShareDialog *shareDialog() const { return m_shareDialog; }
    UpdateDialog *updateDialog() const { return m_updateDialog; }
    AlbumDialogs *albumDialogs() const { return m_albumDialogs; }
    WindowControls *windowControls() const { return m_windowControls; }

    // Playback and downloads.
    // The handler of the system media session; it reaches the play queue on demand.
    VarunoAudioHandler *audioHandler();
    DownloadService *downloads();
    DownloadActions *downloadActions();
    SongActions *songActions() const { return m_songActions; }
    // The now-playing page's side; made with the downloads, after the database opened.
    Playing *playing();
    DesktopKeys *desktopKeys();
    // Tells the desktop of songs that begin while the listener is in another window.
    SongNotifier *songNotifier();
    PlayService *play();
    // The play queue service as its users take it: made on first use.
    PlayQueue playQueue();
    LrcService *lrc();
    SeekBarController *seekBar();
    // Whether the play queue service exists yet (nothing creates it just to ask).
    bool hasPlay() const { return m_play != nullptr; }

    // Where QML engines get their picture network (with its disk cache) from.
    ImageCacheFactory *imageCache() const { return m_imageCache.get(); }

    // Makes these services the ones QML finds in this engine.
    void attach(QQmlEngine *engine);
    static Services *of(QJSEngine *engine);

private:
    template<typename T>
    T *keep(T *service)
    {
        m_owned.emplace_back(service);
        return service;
    }

    ServicesConfig m_setup;
    // In creation order; deleted from the back.
    std::vector<std::unique_ptr<QObject>> m_owned;
    UrlOpener *m_urlOpener = nullptr;
    PathProvider *m_paths = nullptr;
    PackageInfo *m_packageInfo = nullptr;
    CredentialStore *m_credentials = nullptr;
    WindowFrame *m_windowFrame = nullptr;
    MprisMediaSession *m_mediaSession = nullptr;
    DesktopKeys *m_desktopKeys = nullptr;
    SongNotifier *m_songNotifier = nullptr;
    AppConfig *m_config = nullptr;
    std::unique_ptr<SharedUtil> m_settings;
    std::unique_ptr<ImageCacheFactory> m_imageCache;
    UserUtil *m_user = nullptr;
    GetUtil *m_dialogs = nullptr;
    ToastUtil *m_toasts = nullptr;
    ApiNetwork *m_network = nullptr;
    Connectivity *m_connectivity = nullptr;
    std::unique_ptr<AnswerStore> m_answers;
    std::unique_ptr<ApiContext> m_apiContext;
    std::unique_ptr<ApiProviders> m_api;
    Registry *m_registry = nullptr;
    std::unique_ptr<Controllers> m_controllers;
    Router *m_router = nullptr;
    std::unique_ptr<Pages> m_pages;
    Navigation *m_navigation = nullptr;
    std::unique_ptr<JumpBoExt> m_jumps;
    LoginDialog *m_loginDialog = nullptr;
    ShareDialog *m_shareDialog = nullptr;
    UpdateDialog *m_updateDialog = nullptr;
    AlbumDialogs *m_albumDialogs = nullptr;
    Playing *m_playing = nullptr;
    WindowControls *m_windowControls = nullptr;
    ObjectDb *m_db = nullptr;
    VarunoAudioHandler *m_audioHandler = nullptr;
    DownloadService *m_downloads = nullptr;
    DownloadActions *m_downloadActions = nullptr;
    SongActions *m_songActions = nullptr;
    AudioPlayer *m_player = nullptr;
    bool m_databaseStartedAfresh = false;
    bool m_storageNotices = false;
    bool m_storageRefused = false;
    QElapsedTimer m_lastStorageNotice;
    void tellStorageRefused();
    PlayService *m_play = nullptr;
    LrcService *m_lrc = nullptr;
    SeekBarController *m_seekBar = nullptr;
};
