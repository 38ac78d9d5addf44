/*
 * Turns the text of a link into a page with its parameters, or into a refusal with a reason.
 * parse() tests the length, the URL's form, the route against the page table and then the query
 * items, and stops at the first failure, so a returned link has passed every test. Both parse()
 * and the help text from routes() ask needsId() and readsId() about ids, which keeps the two in
 * agreement.
 */
#include "main/app_link.h"

#include <QUrl>
#include <QUrlQuery>

namespace {
// Routes whose screen shows one item and cannot open without its id.
bool needsId(VarunoPage page)
{
    return page == VarunoPage::singer || page == VarunoPage::albums || page == VarunoPage::album;
}
bool readsId(VarunoPage page)
{
    return needsId(page) || page == VarunoPage::vipSong;
}
}

QStringList AppLink::routes()
{
    QStringList out;
    // Walks the enum by value, so scanHelp must stay its last page: one added after it would be
    // missing here.
    for (int i = 0; i <= int(VarunoPage::scanHelp); ++i) {
        const auto page = VarunoPage(i);
        // needsId() is asked first because readsId() holds for those pages too. Results look like
        // "/album?id=ID", "/vip/song[?id=ID]" and "/singers".
        out << routeOf(page)
                + (needsId(page)       ? QStringLiteral("?id=ID")
                       : readsId(page) ? QStringLiteral("[?id=ID]")
                                       : QString());
    }
    return out;
}

std::optional<AppLink> AppLink::parse(const QString &text, QString *error)
{
    auto refuse = [&](const QString &why) -> std::optional<AppLink> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.size() > maxLength)
        return refuse(QStringLiteral("a link of more than %1 characters").arg(maxLength));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String(scheme))
        return refuse(QStringLiteral("not a link of the form %1:/route?id=ID").arg(QLatin1String(scheme)));
    if (!url.host().isEmpty() || !url.fragment().isEmpty())
        return refuse(QStringLiteral("a link names a route and its id only"));
    const auto page = pageOfRoute(url.path());
    if (!page)
        return refuse(QStringLiteral("no screen has the route \"%1\"").arg(url.path()));

    AppLink link;
    link.text = text;
    link.page = *page;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key != QLatin1String("id") || !readsId(*page))
            return refuse(QStringLiteral("the route %1 takes no parameter \"%2\"").arg(url.path(), key));
        if (value.trimmed().isEmpty())
            return refuse(QStringLiteral("the id is empty"));
        if (value.size() > maxIdLength || std::any_of(value.begin(), value.end(), [](QChar c) { return !c.isPrint(); }))
            return refuse(QStringLiteral("the id is longer than %1 characters or not printable").arg(maxIdLength));
        // A repeated id replaces the one before, after passing the same checks: "?id=1&id=2"
        // leaves 2.
        link.params.insert(QStringLiteral("id"), value);
    }
    if (needsId(*page) && !link.params.contains(QStringLiteral("id")))
        return refuse(QStringLiteral("the route %1 needs an id: %1?id=ID").arg(url.path()));
    return link;
}
