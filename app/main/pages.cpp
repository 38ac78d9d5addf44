#include "main/pages.h"

#include "controller/album_controller.h"
#include "controller/albums_controller.h"
#include "api/base_api_provider.h"
#include "controller/base_controller.h"
#include "controller/home_controller.h"
#include "controller/login_controller.h"
#include "controller/me_controller.h"
#include "controller/new_songs_controller.h"
#include "controller/search_controller.h"
#include "controller/singer_controller.h"
#include "controller/singers_controller.h"
#include "util/user_util.h"
#include "controller/vip_buy_list_controller.h"
#include "controller/vip_song_controller.h"

#include <array>

namespace {
struct PageInfo
{
    VarunoPage page;
    const char *name;
    const char *route;
    const char *file; // the screen
};
constexpr std::array<PageInfo, 13> pageTable{{
    {VarunoPage::tabHome, "tabHome", "/tab/home", "HomePage.qml"},
    {VarunoPage::tabSearch, "tabSearch", "/tab/search", "SearchPage.qml"},
    {VarunoPage::tabDownload, "tabDownload", "/tab/download", "DownloadPage.qml"},
    {VarunoPage::tabMe, "tabMe", "/tab/me", "MePage.qml"},
    {VarunoPage::newSong, "newSong", "/new/song", "NewSongsPage.qml"},
    {VarunoPage::vip, "vip", "/vip", "VipPage.qml"},
    {VarunoPage::vipSong, "vipSong", "/vip/song", "VipSongPage.qml"},
    {VarunoPage::vipBuyList, "vipBuyList", "/vip/buy/list", "VipBuyListPage.qml"},
    {VarunoPage::singers, "singers", "/singers", "SingersPage.qml"},
    {VarunoPage::singer, "singer", "/singer", "SingerPage.qml"},
    {VarunoPage::albums, "albums", "/albums", "AlbumsPage.qml"},
    {VarunoPage::album, "album", "/album", "AlbumPage.qml"},
    {VarunoPage::scanHelp, "scanHelp", "/scan/help", "ScanHelpPage.qml"},
}};

const PageInfo &info(VarunoPage page)
{
    return pageTable[std::size_t(page)];
}

struct TabInfo
{
    VarunoTab tab;
    const char *name;
    VarunoPage page;
};
constexpr std::array<TabInfo, 4> tabTable{{
    {VarunoTab::home, "home", VarunoPage::tabHome},
    {VarunoTab::search, "search", VarunoPage::tabSearch},
    {VarunoTab::download, "download", VarunoPage::tabDownload},
    {VarunoTab::me, "me", VarunoPage::tabMe},
}};

QString idOf(const QVariantMap &params)
{
    return params.value(QStringLiteral("id")).toString();
}

// A binding that registers one controller of type T, without a tag.
template<typename T>
Router::Binding untagged()
{
    return [](const QVariantMap &, const QString &owner) { BaseController::bind<T>(QString(), owner); };
}
// A binding whose controller is tagged by the route's "id" and told that id.
template<typename T>
Router::Binding taggedById()
{
    return [](const QVariantMap &params, const QString &owner) {
        const QString id = idOf(params);
        BaseController::bind<T>(id, owner, id);
    };
}

Router::Binding bindingOf(VarunoPage page, Services *services)
{
    switch (page) {
    case VarunoPage::tabHome:
        return [services](const QVariantMap &, const QString &owner) {
            BaseController::bind<HomeController>(QString(), owner, services);
        };
    case VarunoPage::tabSearch:
        return [services](const QVariantMap &, const QString &owner) {
            BaseController::bind<SearchController>(QString(), owner, services);
        };
    case VarunoPage::tabMe:
        return untagged<MeController>();
    case VarunoPage::newSong:
        return [services](const QVariantMap &, const QString &owner) {
            BaseController::bind<NewSongsController>(QString(), owner, services);
        };
    case VarunoPage::vipSong:
        return taggedById<VipSongController>();
    case VarunoPage::vipBuyList:
        return untagged<VipBuyListController>();
    case VarunoPage::singers:
        return untagged<SingersController>();
    case VarunoPage::singer:
        return [services](const QVariantMap &params, const QString &owner) {
            const QString id = idOf(params);
            BaseController::bind<SingerController>(id, owner, id, services);
        };
    case VarunoPage::albums:
        return taggedById<AlbumsController>();
    case VarunoPage::album:
        return [services](const QVariantMap &params, const QString &owner) {
            const QString id = idOf(params);
            BaseController::bind<AlbumController>(id, owner, id, services);
        };
    case VarunoPage::tabDownload:
    case VarunoPage::vip:
    case VarunoPage::scanHelp:
        break;
    }
    return {};
}
}

QString routeOf(VarunoPage page)
{
    return QString::fromLatin1(info(page).route);
}

std::optional<VarunoPage> pageOfRoute(const QString &route)
{
    for (const PageInfo &p : pageTable) {
        if (route == QLatin1String(p.route))
            return p.page;
    }
    return std::nullopt;
}

QString toString(VarunoPage page)
{
    return QStringLiteral("VarunoPage.") + QString::fromLatin1(info(page).name);
}

int railPosition(VarunoTab tab)
{
    return int(tab);
}

VarunoPage pageOf(VarunoTab tab)
{
    return tabTable[std::size_t(tab)].page;
}

std::optional<VarunoTab> tabAtPosition(int position)
{
    for (const TabInfo &t : tabTable) {
        if (railPosition(t.tab) == position)
            return t.tab;
    }
    return std::nullopt;
}

std::optional<VarunoTab> tabOfRoute(const QString &route)
{
    for (const TabInfo &t : tabTable) {
        if (routeOf(t.page) == route)
            return t.tab;
    }
    return std::nullopt;
}

QString toString(VarunoTab tab)
{
    return QStringLiteral("VarunoTab.") + QString::fromLatin1(tabTable[std::size_t(tab)].name);
}

QString sortKey(VarunoTab tab)
{
    return QString::number(railPosition(tab)) + QLatin1Char('-') + routeOf(pageOf(tab));
}

bool tabLess(VarunoTab a, VarunoTab b)
{
    return sortKey(a) < sortKey(b);
}

const QStringList &Pages::needLogin()
{
    static const QStringList routes{routeOf(VarunoPage::tabMe)};
    return routes;
}

void Pages::install(Services *services)
{
    QList<Router::RouteDef> routes;
    for (const PageInfo &p : pageTable) {
        routes.append({QString::fromLatin1(p.route),
                       QUrl(QStringLiteral("qrc:/qt/qml/Varuno/page/") + QString::fromLatin1(p.file)),
                       bindingOf(p.page, services)});
    }
    Router::instance()->setRoutes(std::move(routes));
    Router::instance()->setInitialRoute(tabHome);
    // Sign-out first returns to a fresh home tab above the first route.
    UserUtil::instance()->setNavigateHome([]() -> QCoro::Task<> {
        return offAll(VarunoPage::tabHome, [](int index, const Router::Opened &) { return index == 0; });
    });
}

void Pages::installSignIn()
{
    BaseApiProvider::setSignInHook([]() -> QCoro::Task<> { return LoginDialog::instance()->open(); });
}

QCoro::Task<> Pages::to(VarunoPage page, QVariantMap params)
{
    const QString route = routeOf(page);
    if (needLogin().contains(route) && !UserUtil::instance()->isLogin()) {
        co_await BaseApiProvider::showSignIn();
        if (!UserUtil::instance()->isLogin())
            co_return;
    }
    Router::instance()->push(route, params);
}

QCoro::Task<> Pages::offAll(VarunoPage page, std::function<bool(int, const Router::Opened &)> keep)
{
    co_await Router::instance()->offAll(routeOf(page), std::move(keep));
}
