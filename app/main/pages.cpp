/*
 * Joins the page table to the router. routes() gives the router one entry for each page: its
 * route, its QML file and a binding that makes the screen's controller from the services. to() and
 * offAll() then navigate by page, and to() puts the sign-in step in front of routes listed in
 * needLogin(). The bindings keep pointers and a reference into the services, so the services must
 * outlive the route table.
 */
#include "main/pages.h"

#include "api/providers.h"
#include "controller/album_controller.h"
#include "controller/albums_controller.h"
#include "controller/controllers.h"
#include "controller/home_controller.h"
#include "controller/me_controller.h"
#include "controller/new_songs_controller.h"
#include "controller/search_controller.h"
#include "controller/singer_controller.h"
#include "controller/singers_controller.h"
#include "session/user_util.h"
#include "controller/vip_buy_list_controller.h"
#include "controller/vip_song_controller.h"

#include "main/services.h"

#include <array>
#include <tuple>

namespace {
// Gives an empty string when the route came without an id, which "/vip/song" allows.
QString idOf(const QVariantMap &params)
{
    return params.value(QStringLiteral("id")).toString();
}

// A binding that makes one controller of type T, without a tag, from what make returns.
template<typename T, typename Make>
Router::Binding untagged(Controllers *controllers, Make make)
{
    // make() runs on each call of the binding, not when the route table is built, so a service
    // named inside it is not asked for before then. std::apply spreads the returned tuple into the
    // arguments that follow the owner in bind().
    return [controllers, make](const QVariantMap &, const QString &owner) -> QObject * {
        return std::apply([&](auto &&...args) { return controllers->bind<T>(QString(), owner, args...); }, make());
    };
}
// A binding whose controller is tagged by the route's "id" and told that id first.
template<typename T, typename Make>
Router::Binding taggedById(Controllers *controllers, Make make)
{
    return [controllers, make](const QVariantMap &params, const QString &owner) -> QObject * {
        const QString id = idOf(params);
        // The id goes in twice, first as the tag and then as the controller's first own argument.
        // For "/album?id=12" that is bind<AlbumController>("12", owner, "12", ...), followed by
        // what make returns.
        return std::apply([&](auto &&...args) { return controllers->bind<T>(id, owner, id, args...); }, make());
    };
}

Router::Binding bindingOf(VarunoPage page, Services &s)
{
    Controllers *c = s.controllers();
    ApiProviders *api = s.api();
    switch (page) {
    case VarunoPage::tabHome: {
        // Unlike the other cases, these collaborators are fetched while routes() runs, and the
        // binding keeps a copy of the filled struct. Each of them must therefore be available by
        // the time the table is built.
        HomeController::Collaborators with;
        with.homeApi = api->home();
        with.versionApi = api->version();
        with.dialogs = s.dialogs();
        with.config = s.config();
        with.updateDialog = s.updateDialog();
        with.opener = s.urlOpener();
        with.jumps = s.jumps();
        with.installerKinds = s.installerKinds();
        return untagged<HomeController>(c, [with] { return std::make_tuple(with); });
    }
    case VarunoPage::tabSearch:
        return untagged<SearchController>(
            c, [api, &s] { return std::make_tuple(api->search(), s.toasts(), s.pages(), s.playQueue()); });
    case VarunoPage::tabMe:
        return untagged<MeController>(c, [api, &s] {
            return std::make_tuple(api->user(), api->album(), s.user(), s.dialogs(), s.pages(), s.config(),
                                   s.urlOpener());
        });
    case VarunoPage::newSong:
        return untagged<NewSongsController>(c, [api, &s] { return std::make_tuple(api->song(), s.playQueue()); });
    case VarunoPage::vipSong:
        return taggedById<VipSongController>(c, [api] { return std::make_tuple(api->user()); });
    case VarunoPage::vipBuyList:
        return untagged<VipBuyListController>(c, [api, &s] { return std::make_tuple(api->user(), s.pages()); });
    case VarunoPage::singers:
        return untagged<SingersController>(c, [api, &s] { return std::make_tuple(api->singer(), s.pages()); });
    case VarunoPage::singer:
        return taggedById<SingerController>(c, [api, &s] { return std::make_tuple(api->singer(), s.playQueue()); });
    case VarunoPage::albums:
        return taggedById<AlbumsController>(c, [api, &s] { return std::make_tuple(api->album(), s.pages()); });
    case VarunoPage::album:
        return taggedById<AlbumController>(
            c, [api, &s] { return std::make_tuple(api->album(), s.user(), s.dialogs(), s.playQueue()); });
    // These screens get no controller from the route table. Naming them, rather than using a
    // default label, lets the compiler warn when a new page has no case.
    case VarunoPage::tabDownload:
    case VarunoPage::vip:
    case VarunoPage::scanHelp:
        break;
    }
    return {};
}
}

const QStringList &Pages::needLogin()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList routes{routeOf(VarunoPage::tabMe)};
    return routes;
}

QList<Router::RouteDef> Pages::routes(Services &services)
{
    QList<Router::RouteDef> routes;
    for (const VarunoPage page : allPages()) {
        // The album page, for example, becomes "/album" with
        // "qrc:/qt/qml/Varuno/page/AlbumPage.qml".
        routes.append({routeOf(page), QUrl(QStringLiteral("qrc:/qt/qml/Varuno/page/") + screenFileOf(page)),
                       bindingOf(page, services)});
    }
    return routes;
}

// The parameters are taken by value because the coroutine may be suspended during sign-in, when a
// reference to the caller's map could have gone stale.
QCoro::Task<> Pages::to(VarunoPage page, QVariantMap params)
{
    const QString route = routeOf(page);
    if (needLogin().contains(route) && !m_user->isLogin()) {
        if (m_signIn)
            co_await m_signIn();
        // The dialog's closing does not tell whether the user signed in, so the state is read
        // again. This also covers a missing sign-in function.
        if (!m_user->isLogin())
            co_return;
    }
    m_router->push(route, params);
}

QCoro::Task<> Pages::offAll(VarunoPage page, std::function<bool(int, const Router::Opened &)> keep)
{
    // Goes straight to the router, without the sign-in step of to().
    co_await m_router->offAll(routeOf(page), std::move(keep));
}
