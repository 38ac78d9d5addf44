#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The route table: every screen's route and file, and the rail's tabs. Nothing here knows how
// a screen is built, so link parsing can be used (and fuzzed) on its own.
class VarunoPageEnum : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VarunoPage)
    QML_UNCREATABLE("an enumeration")
public:
    // One value per route of the table, in the table's order.
    enum Value {
        tabHome,
        tabSearch,
        tabDownload,
        tabMe,
        newSong,
        vip,
        vipSong,
        vipBuyList,
        singers,
        singer,
        albums,
        album,
        scanHelp,
        // QML reads only capitalised names.
        TabHome = tabHome,
        TabSearch = tabSearch,
        TabDownload = tabDownload,
        TabMe = tabMe,
        NewSong = newSong,
        Vip = vip,
        VipSong = vipSong,
        VipBuyList = vipBuyList,
        Singers = singers,
        Singer = singer,
        Albums = albums,
        Album = album,
        ScanHelp = scanHelp
    };
    Q_ENUM(Value)
};
using VarunoPage = VarunoPageEnum::Value;
QString routeOf(VarunoPage page);
std::optional<VarunoPage> pageOfRoute(const QString &route);
// "VarunoPage." followed by the value's name.
QString toString(VarunoPage page);

class VarunoTabEnum : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VarunoTab)
    QML_UNCREATABLE("an enumeration")
public:
    // The four destinations of the navigation rail, in rail order; the value is the position.
    // Unscoped, so QML reads the values by the type's name; the class keeps C++ names apart.
    enum Value {
        home,
        search,
        download,
        me,
        // QML reads only capitalised names.
        Home = home,
        Search = search,
        Download = download,
        Me = me
    };
    Q_ENUM(Value)
};
using VarunoTab = VarunoTabEnum::Value;
int railPosition(VarunoTab tab);
VarunoPage pageOf(VarunoTab tab);
std::optional<VarunoTab> tabAtPosition(int position);
std::optional<VarunoTab> tabOfRoute(const QString &route);
// "VarunoTab." followed by the value's name.
QString toString(VarunoTab tab);
// Tabs order by their rail position, a "-" and their route, compared as text.
QString sortKey(VarunoTab tab);
bool tabLess(VarunoTab a, VarunoTab b);
// The screen's QML file, relative to the page folder.
QString screenFileOf(VarunoPage page);
// Every page, in the table's order.
QList<VarunoPage> allPages();
