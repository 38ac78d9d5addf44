#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class AppConfig;
class Pages;
class Router;
class UrlOpener;

// What the frame and the screens need of navigation: tabs, routes, going back and the help
// page.
class Navigation : public QObject
{
    Q_OBJECT
public:
    // The opener may be missing (no help page then).
    Navigation(Pages *pages, Router *router, UrlOpener *opener, AppConfig *config, QObject *parent = nullptr)
        : QObject(parent), m_pages(pages), m_router(router), m_opener(opener), m_config(config)
    {
    }

    // The rail destination at a position; nothing happens for a position without a tab.
    Q_INVOKABLE void toTab(int position);
    Q_INVOKABLE void to(const QString &route, const QVariantMap &params = {});
    Q_INVOKABLE void back();
    // The rail position of a tab route, or -1.
    Q_INVOKABLE int tabOfRoute(const QString &route) const;
    Q_INVOKABLE bool openHelp();

private:
    Pages *m_pages;
    Router *m_router;
    UrlOpener *m_opener;
    AppConfig *m_config;
};
