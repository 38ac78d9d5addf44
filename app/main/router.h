#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <qcorotask.h>

class Controllers;

// Named routes over the QML StackView of the root object. The stack is kept here; the view
// follows the signals. Each opened route gets an instance id that owns the controllers its
// binding created, so closing the route removes them.
class Router : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
public:
    // Creates the route's controllers, registered with the given owner; returns the one the
    // page shows (or null for a page without one).
    using Binding = std::function<QObject *(const QVariantMap &params, const QString &owner)>;
    struct RouteDef
    {
        QString route;
        QUrl page;
        Binding binding;
    };
    struct Opened
    {
        QString route;
        QVariantMap params;
        QString instanceId;
        QPointer<QObject> controller;
    };

    explicit Router(Controllers *controllers, QObject *parent = nullptr);

    void setRoutes(QList<RouteDef> routes);
    const QList<RouteDef> &routes() const { return m_routes; }
    void setInitialRoute(const QString &route) { m_initialRoute = route; }
    QString initialRoute() const { return m_initialRoute; }

    QString currentRoute() const;
    int depth() const { return int(m_stack.size()); }
    const QList<Opened> &stack() const { return m_stack; }
    QVariantMap currentParams() const;

    // Opens a route on top of the current one.
    Q_INVOKABLE bool push(const QString &route, const QVariantMap &params = {});
    Q_INVOKABLE void pop();
    // Opens the route, then removes the routes below it for which keep() is false, going
    // down the stack until it is true.
    QCoro::Task<> offAll(QString route, std::function<bool(int index, const Opened &)> keep);

    Q_INVOKABLE QVariantMap paramsOf(const QString &instanceId) const;
    // The stack for the view, bottom first: {instanceId, page, route, controller}.
    Q_INVOKABLE QVariantList entries() const;
    // How the view, showing these instances bottom first, comes in line with the stack with
    // the fewest changes: {op, keep, items}. op is "none", "push" (items over what is shown),
    // "pop" (down to the first keep shown), "clear" (then push items) or "replace" (the
    // shown ones from index keep up by items); items are entries() beyond the first keep.
    Q_INVOKABLE QVariantMap plan(const QStringList &shown) const;
    // Opens the initial route once the view exists.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void stackChanged();

private:
    QVariantMap entry(const Opened &opened) const;
    const RouteDef *find(const QString &route) const;
    void closeInstance(const Opened &opened);

    Controllers *m_controllers;
    QList<RouteDef> m_routes;
    QList<Opened> m_stack;
    QString m_initialRoute;
    quint64 m_nextId = 1;
};
