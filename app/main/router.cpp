#include "main/router.h"

#include "controller/base_controller.h"
#include "main/registry.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcRouter, "varuno.router")

Router::Router(QObject *parent) : QObject(parent) {}

Router *Router::instance()
{
    static Router *self = new Router();
    return self;
}

Router *Router::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void Router::setRoutes(QList<RouteDef> routes)
{
    m_routes = std::move(routes);
}

const Router::RouteDef *Router::find(const QString &route) const
{
    for (const auto &r : m_routes) {
        if (r.route == route)
            return &r;
    }
    return nullptr;
}

QString Router::currentRoute() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().route;
}

QVariantMap Router::currentParams() const
{
    return m_stack.isEmpty() ? QVariantMap() : m_stack.last().params;
}

QVariantMap Router::paramsOf(const QString &instanceId) const
{
    for (const auto &o : m_stack) {
        if (o.instanceId == instanceId)
            return o.params;
    }
    return {};
}

bool Router::push(const QString &route, const QVariantMap &params)
{
    const RouteDef *def = find(route);
    if (!def) {
        qCWarning(lcRouter) << "unknown route" << route;
        return false;
    }
    Opened opened{route, params, QStringLiteral("route-%1").arg(m_nextId++)};
    m_stack.append(opened);
    if (def->binding)
        def->binding(params, opened.instanceId);
    Q_EMIT stackChanged();
    return true;
}

void Router::closeInstance(const Opened &opened)
{
    BaseController::closeOwnedBy(opened.instanceId);
    Registry::instance().removeOwnedBy(opened.instanceId);
}

void Router::pop()
{
    if (m_stack.size() <= 1)
        return;
    const Opened top = m_stack.takeLast();
    closeInstance(top);
    Q_EMIT stackChanged();
}

QCoro::Task<> Router::offAll(QString route, std::function<bool(int, const Opened &)> keep)
{
    if (!push(route))
        co_return;
    // Walk down from just below the new top, removing until keep() says stop.
    for (int i = int(m_stack.size()) - 2; i >= 0; --i) {
        if (keep(i, m_stack.at(i)))
            break;
        const Opened removed = m_stack.takeAt(i);
        closeInstance(removed);
    }
    Q_EMIT stackChanged();
    co_return;
}

void Router::reset()
{
    while (!m_stack.isEmpty())
        closeInstance(m_stack.takeLast());
    Q_EMIT stackChanged();
}

QVariantList Router::entries() const
{
    QVariantList out;
    for (const auto &o : m_stack) {
        const RouteDef *def = find(o.route);
        out << QVariantMap{{QStringLiteral("instanceId"), o.instanceId},
                           {QStringLiteral("page"), def ? def->page : QUrl()},
                           {QStringLiteral("route"), o.route}};
    }
    return out;
}

void Router::start()
{
    if (m_stack.isEmpty() && !m_initialRoute.isEmpty())
        push(m_initialRoute);
}
