/*
 * Turns route names into a stack of opened pages and signals each change. push() looks the name
 * up, draws a fresh instance id, lets the binding create controllers under that id and appends the
 * result. pop() and offAll() take entries off and close the controllers of their ids. plan()
 * compares the ids a view shows with the stack and names the step between them.
 */
#include "main/router.h"

#include "controller/controllers.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcRouter, "varuno.router")

Router::Router(Controllers *controllers, QObject *parent) : QObject(parent), m_controllers(controllers)
{
}

void Router::setRoutes(QList<RouteDef> routes)
{
    m_routes = std::move(routes);
}

// The pointer leads into m_routes and is good only until setRoutes() replaces the list.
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
    // The id must exist before the binding runs, which registers its controllers under it. Ids are
    // not reused, so one route opened twice gives two entries that close separately.
    Opened opened{route, params, QStringLiteral("route-%1").arg(m_nextId++), nullptr};
    if (def->binding) {
        opened.controller = def->binding(params, opened.instanceId);
        // The registry owns it: the engine must never collect one handed to a page.
        if (opened.controller)
            QQmlEngine::setObjectOwnership(opened.controller, QQmlEngine::CppOwnership);
    }
    m_stack.append(opened);
    Q_EMIT stackChanged();
    return true;
}

void Router::closeInstance(const Opened &opened)
{
    m_controllers->closeOwnedBy(opened.instanceId);
}

void Router::pop()
{
    // The bottom route stays, so pop() cannot empty the stack.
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
        // Going down, a removal does not shift the indexes still to visit. With three routes open
        // before the call, the new one is index 3, and a keep() true only at 0 removes 2 and 1.
        const Opened removed = m_stack.takeAt(i);
        closeInstance(removed);
    }
    Q_EMIT stackChanged();
    co_return;
}

QVariantList Router::entries() const
{
    QVariantList out;
    for (const auto &o : m_stack)
        out << entry(o);
    return out;
}

QVariantMap Router::entry(const Opened &opened) const
{
    const RouteDef *def = find(opened.route);
    return {{QStringLiteral("instanceId"), opened.instanceId},
            {QStringLiteral("page"), def ? def->page : QUrl()},
            {QStringLiteral("route"), opened.route},
            {QStringLiteral("controller"), QVariant::fromValue(opened.controller.data())}};
}

QVariantMap Router::plan(const QStringList &shown) const
{
    qsizetype same = 0;
    // With route-1 and route-2 shown and route-1 and route-3 on the stack, same ends at 1, and the
    // answer is "replace" with keep 1 and one item.
    while (same < shown.size() && same < m_stack.size() && shown.at(same) == m_stack.at(same).instanceId)
        ++same;
    QVariantList items;
    for (qsizetype i = same; i < m_stack.size(); ++i)
        items << entry(m_stack.at(i));
    QString op;
    // Tested first, so a view that shows nothing yet gets "push" and not "clear".
    if (same == shown.size())
        op = items.isEmpty() ? QStringLiteral("none") : QStringLiteral("push");
    else if (items.isEmpty())
        op = QStringLiteral("pop");
    else if (same == 0)
        op = QStringLiteral("clear");
    else
        op = QStringLiteral("replace");
    return {{QStringLiteral("op"), op}, {QStringLiteral("keep"), int(same)}, {QStringLiteral("items"), items}};
}

void Router::start()
{
    // Does nothing once a route is open, so a second call cannot stack the initial route twice.
    if (m_stack.isEmpty() && !m_initialRoute.isEmpty())
        push(m_initialRoute);
}
