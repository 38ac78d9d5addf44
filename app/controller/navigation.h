#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class BaseController;

// What the frame and the screens need of navigation: tabs, routes, going back, the help
// page, and finding a route's controller.
class Navigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Navigation *instance();
    static Navigation *create(QQmlEngine *, QJSEngine *);

    // The rail destination at a position; nothing happens for a position without a tab.
    Q_INVOKABLE void toTab(int position);
    Q_INVOKABLE void to(const QString &route, const QVariantMap &params = {});
    Q_INVOKABLE void back();
    // The rail position of a tab route, or -1.
    Q_INVOKABLE int tabOfRoute(const QString &route) const;
    Q_INVOKABLE bool openHelp();
    Q_INVOKABLE BaseController *controller(const QString &type, const QString &tag = {}) const;

private:
    explicit Navigation(QObject *parent = nullptr) : QObject(parent) {}
};
