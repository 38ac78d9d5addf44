#include "controller/navigation.h"

#include "main/app_config.h"
#include "controller/base_controller.h"
#include "main/pages.h"
#include "platform/plugin_registry.h"
#include "main/router.h"
#include "platform/url_opener.h"

#include <QQmlEngine>

Navigation *Navigation::instance()
{
    static Navigation *self = new Navigation();
    return self;
}

Navigation *Navigation::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void Navigation::toTab(int position)
{
    if (const auto tab = tabAtPosition(position))
        Pages::to(pageOf(*tab));
}

void Navigation::to(const QString &route, const QVariantMap &params)
{
    if (const auto page = pageOfRoute(route))
        Pages::to(*page, params);
}

void Navigation::back()
{
    Router::instance()->pop();
}

int Navigation::tabOfRoute(const QString &route) const
{
    const auto tab = ::tabOfRoute(route);
    return tab ? railPosition(*tab) : -1;
}

bool Navigation::openHelp()
{
    auto *opener = PluginRegistry::get<UrlOpener>(QString::fromLatin1(PluginName::urlOpener));
    return opener && opener->open(QUrl(AppConfig::instance()->helpPageUrl()));
}

BaseController *Navigation::controller(const QString &type, const QString &tag) const
{
    BaseController *c = BaseController::lookup(type, tag);
    // The registry owns controllers: the engine must never collect one handed to a page.
    if (c)
        QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
    return c;
}
