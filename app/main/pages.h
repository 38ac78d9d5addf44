#pragma once

#include "main/router.h"

class Services;

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qcorotask.h>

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

class UserUtil;

// The navigation every screen goes through, over the route table.
class Pages
{
public:
    // signIn opens the sign-in dialog and completes when it closes.
    Pages(Router *router, UserUtil *user, std::function<QCoro::Task<>()> signIn)
        : m_router(router), m_user(user), m_signIn(std::move(signIn))
    {
    }
    // The route table: each route's page and the controllers its binding makes from the
    // composition root's services.
    static QList<Router::RouteDef> routes(Services &services);

    // Routes only a signed-in user may open.
    static const QStringList &needLogin();

    // Opens the page on top of the current one; a route that needs a signed-in user first
    // asks for sign-in and opens nothing when the user stays signed out.
    QCoro::Task<> to(VarunoPage page, QVariantMap params = {});
    // Opens the page and removes the routes below it until keep() holds.
    QCoro::Task<> offAll(VarunoPage page, std::function<bool(int index, const Router::Opened &)> keep);

    static inline const QString tabHome = QStringLiteral("/tab/home");

private:
    Router *m_router;
    UserUtil *m_user;
    std::function<QCoro::Task<>()> m_signIn;
};
