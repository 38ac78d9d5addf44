/*
 * Makes the services' parts available to QML under fixed names. When QML first uses a name, the
 * engine calls that wrapper's create(), which finds the services through the engine, takes the
 * part from its accessor and marks it as owned by C++ before returning it. Start-up attaches the
 * services to the engine before it loads the root QML file, and that order must stay, since
 * create() gives null when no services are found. The wrappers differ only in their type, QML name
 * and accessor.
 */
#pragma once

#include "api/connectivity.h"
#include "component/song_actions.h"
#include "component/window_controls.h"
#include "controller/album_dialogs.h"
#include "controller/desktop_keys.h"
#include "controller/login_controller.h"
#include "controller/navigation.h"
#include "controller/playing.h"
#include "controller/share_controller.h"
#include "controller/update_dialog.h"
#include "session/app_config.h"
#include "main/router.h"
#include "page/download_actions.h"
#include "service/download_service.h"
#include "service/lrc_service.h"
#include "service/play_service.h"
#include "service/seek_bar_controller.h"
#include "util/get_util.h"
#include "util/toast_util.h"
#include "session/user_util.h"
#include "main/services.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The parts of the composition root that QML sees, each as a singleton the engine asks its
// root for; the root keeps ownership. Registered through these wrappers, so no part carries a
// way of finding itself.
namespace QmlSingletons {
// Without this mark the engine would take over an object returned by a singleton factory and
// delete it at its own end, while the services still own it. A null part is passed on unmarked. T
// must be a complete type derived from QObject, so each part's header is needed here.
template<typename T>
T *owned(T *part)
{
    if (part)
        QQmlEngine::setObjectOwnership(part, QQmlEngine::CppOwnership);
    return part;
}
}

// The pattern the wrappers below repeat. QML_FOREIGN registers UserUtil rather than this struct,
// and Q_GADGET gives the struct the meta-object that carries the registration. Nothing needs to
// create an instance of the wrapper.
struct UserUtilSingleton
{
    Q_GADGET
    QML_FOREIGN(UserUtil)
    QML_NAMED_ELEMENT(UserUtil)
    QML_SINGLETON
public:
    // Qt finds the factory by this exact form: a static create() with these two parameters,
    // returning the foreign type. A changed name or signature would no longer be recognised. It
    // runs once for each engine, which then keeps the pointer, so the part must live as long as
    // QML can use it.
    static UserUtil *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->user()) : nullptr;
    }
};

// The accessor is dialogs(), not one named after the type; the home, me and album controllers are
// given the same part.
struct GetUtilSingleton
{
    Q_GADGET
    QML_FOREIGN(GetUtil)
    QML_NAMED_ELEMENT(GetUtil)
    QML_SINGLETON
public:
    static GetUtil *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->dialogs()) : nullptr;
    }
};

// Start-up shows its message about the database through this same accessor, so QML and C++
// messages share one part.
struct ToastUtilSingleton
{
    Q_GADGET
    QML_FOREIGN(ToastUtil)
    QML_NAMED_ELEMENT(ToastUtil)
    QML_SINGLETON
public:
    static ToastUtil *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->toasts()) : nullptr;
    }
};

struct RouterSingleton
{
    Q_GADGET
    QML_FOREIGN(Router)
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
public:
    static Router *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->router()) : nullptr;
    }
};

struct NavigationSingleton
{
    Q_GADGET
    QML_FOREIGN(Navigation)
    QML_NAMED_ELEMENT(Navigation)
    QML_SINGLETON
public:
    static Navigation *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->navigation()) : nullptr;
    }
};

// The home and me controllers receive this part too, so QML and those controllers work on the same
// configuration object.
struct AppConfigSingleton
{
    Q_GADGET
    QML_FOREIGN(AppConfig)
    QML_NAMED_ELEMENT(AppConfig)
    QML_SINGLETON
public:
    static AppConfig *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->config()) : nullptr;
    }
};

struct LoginDialogSingleton
{
    Q_GADGET
    QML_FOREIGN(LoginDialog)
    QML_NAMED_ELEMENT(LoginDialog)
    QML_SINGLETON
public:
    static LoginDialog *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->loginDialog()) : nullptr;
    }
};

struct ShareDialogSingleton
{
    Q_GADGET
    QML_FOREIGN(ShareDialog)
    QML_NAMED_ELEMENT(ShareDialog)
    QML_SINGLETON
public:
    static ShareDialog *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->shareDialog()) : nullptr;
    }
};

// The home controller is handed this part when the route table is built, which can be before QML
// first names it.
struct UpdateDialogSingleton
{
    Q_GADGET
    QML_FOREIGN(UpdateDialog)
    QML_NAMED_ELEMENT(UpdateDialog)
    QML_SINGLETON
public:
    static UpdateDialog *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->updateDialog()) : nullptr;
    }
};

struct AlbumDialogsSingleton
{
    Q_GADGET
    QML_FOREIGN(AlbumDialogs)
    QML_NAMED_ELEMENT(AlbumDialogs)
    QML_SINGLETON
public:
    static AlbumDialogs *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->albumDialogs()) : nullptr;
    }
};

struct PlayingSingleton
{
    Q_GADGET
    QML_FOREIGN(Playing)
    QML_NAMED_ELEMENT(Playing)
    QML_SINGLETON
public:
    static Playing *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->playing()) : nullptr;
    }
};

// Comes from play(), a different accessor from the playQueue() that the page bindings pass to
// their controllers.
struct PlayServiceSingleton
{
    Q_GADGET
    QML_FOREIGN(PlayService)
    QML_NAMED_ELEMENT(PlayService)
    QML_SINGLETON
public:
    static PlayService *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->play()) : nullptr;
    }
};

struct SeekBarControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(SeekBarController)
    QML_NAMED_ELEMENT(SeekBarController)
    QML_SINGLETON
public:
    static SeekBarController *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->seekBar()) : nullptr;
    }
};

// Start-up leaves the lyrics service alone until it is needed, so QML's first use of this name may
// be what first asks for it.
struct LrcServiceSingleton
{
    Q_GADGET
    QML_FOREIGN(LrcService)
    QML_NAMED_ELEMENT(LrcService)
    QML_SINGLETON
public:
    static LrcService *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->lrc()) : nullptr;
    }
};

// Start-up has already called downloads() before loading the root QML file, so this is not the
// first request for the part.
struct DownloadServiceSingleton
{
    Q_GADGET
    QML_FOREIGN(DownloadService)
    QML_NAMED_ELEMENT(DownloadService)
    QML_SINGLETON
public:
    static DownloadService *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->downloads()) : nullptr;
    }
};

// A separate part from DownloadService, with its own accessor; QML can use either name without the
// other.
struct DownloadActionsSingleton
{
    Q_GADGET
    QML_FOREIGN(DownloadActions)
    QML_NAMED_ELEMENT(DownloadActions)
    QML_SINGLETON
public:
    static DownloadActions *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->downloadActions()) : nullptr;
    }
};

struct WindowControlsSingleton
{
    Q_GADGET
    QML_FOREIGN(WindowControls)
    QML_NAMED_ELEMENT(WindowControls)
    QML_SINGLETON
public:
    static WindowControls *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->windowControls()) : nullptr;
    }
};

struct SongActionsSingleton
{
    Q_GADGET
    QML_FOREIGN(SongActions)
    QML_NAMED_ELEMENT(SongActions)
    QML_SINGLETON
public:
    static SongActions *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->songActions()) : nullptr;
    }
};

struct DesktopKeysSingleton
{
    Q_GADGET
    QML_FOREIGN(DesktopKeys)
    QML_NAMED_ELEMENT(DesktopKeys)
    QML_SINGLETON
public:
    static DesktopKeys *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->desktopKeys()) : nullptr;
    }
};

// To add another part, repeat this shape with its type, QML name and accessor, include its header
// above, and keep the call to owned(), or the engine would delete a part it does not own.
struct ConnectivitySingleton
{
    Q_GADGET
    QML_FOREIGN(Connectivity)
    QML_NAMED_ELEMENT(Connectivity)
    QML_SINGLETON
public:
    static Connectivity *create(QQmlEngine *, QJSEngine *engine)
    {
        Services *root = Services::of(engine);
        return root ? QmlSingletons::owned(root->connectivity()) : nullptr;
    }
};
