/*
 * Answers questions about screens and rail tabs from two constant tables. Lookups by page or tab
 * use the enum value as the array index, while lookups by route or position scan the rows and give
 * none when nothing matches. A tab row holds no route, only its page, whose route is then read
 * from the page table.
 */
#include "main/page_table.h"

#include <array>

namespace {
struct PageInfo
{
    VarunoPage page;
    const char *name;
    const char *route;
    const char *file; // the screen
};
// Row n must describe enum value n, because info() indexes by value: album is 11 and sits in the
// twelfth row. A new page needs its row at the place its enum value has, and a larger array size.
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
    // The index is not checked, so the page must be one of the enum's values, 0 to 12.
    return pageTable[std::size_t(page)];
}

struct TabInfo
{
    VarunoTab tab;
    const char *name;
    VarunoPage page;
};
// Indexed by tab value as well, so the rows keep the order of the enum.
constexpr std::array<TabInfo, 4> tabTable{{
    {VarunoTab::home, "home", VarunoPage::tabHome},
    {VarunoTab::search, "search", VarunoPage::tabSearch},
    {VarunoTab::download, "download", VarunoPage::tabDownload},
    {VarunoTab::me, "me", VarunoPage::tabMe},
}};

}

QString routeOf(VarunoPage page)
{
    return QString::fromLatin1(info(page).route);
}

std::optional<VarunoPage> pageOfRoute(const QString &route)
{
    for (const PageInfo &p : pageTable) {
        // The whole text must match, case included: "/album" is found, "/album/" is not.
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
    // The download tab gives "2-/tab/download".
    return QString::number(railPosition(tab)) + QLatin1Char('-') + routeOf(pageOf(tab));
}

bool tabLess(VarunoTab a, VarunoTab b)
{
    // Text order equals rail order while positions have one digit, as 0 to 3 do; a position 10
    // would sort before 2.
    return sortKey(a) < sortKey(b);
}

QString screenFileOf(VarunoPage page)
{
    return QString::fromLatin1(info(page).file);
}

QList<VarunoPage> allPages()
{
    QList<VarunoPage> pages;
    for (const PageInfo &p : pageTable)
        pages << p.page;
    return pages;
}
