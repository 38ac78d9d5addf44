/*
 * Translates tab positions and route names into page moves, ignoring unknown ones, and hands going
 * back to the router.
 */
#include "controller/navigation.h"

#include "session/app_config.h"
#include "main/pages.h"
#include "main/router.h"
#include "platform/url_opener.h"

void Navigation::toTab(int position)
{
    if (const auto tab = tabAtPosition(position))
        m_pages->to(pageOf(*tab));
}

void Navigation::to(const QString &route, const QVariantMap &params)
{
    if (const auto page = pageOfRoute(route))
        m_pages->to(*page, params);
}

void Navigation::back()
{
    m_router->pop();
}

int Navigation::tabOfRoute(const QString &route) const
{
    // The leading :: calls the free function; without it the name would find this method itself.
    const auto tab = ::tabOfRoute(route);
    return tab ? railPosition(*tab) : -1;
}

bool Navigation::openHelp()
{
    return m_opener && m_opener->open(QUrl(m_config->helpPageUrl()));
}
