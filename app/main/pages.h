#pragma once

#include "main/page_table.h"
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
