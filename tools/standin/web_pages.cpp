/*
 * Answers requests under /web/ by testing the name after that prefix in a fixed order: the
 * purchase POST, two generated JSON answers, fonts from a directory on disk, then pages from Qt
 * resources. A purchase is recorded through the state store, while the catalogue is only read.
 * Both are held by reference, so they must outlive this object.
 */
#include "standin/web_pages.h"

#include "standin/catalogue.h"
#include "standin/state_store.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

WebPages::WebPages(const Catalogue &catalogue, StateStore &store, const QString &fontDir,
                   std::function<QJsonObject(const QString &)> songJson)
    : m_catalogue(catalogue), m_store(store), m_fontDir(fontDir), m_songJson(std::move(songJson))
{
}

HttpAnswer WebPages::answer(const QByteArray &method, const QString &path, const QUrlQuery &query,
                            const QByteArray &body) const
{
    // The prefix is cut by length without being checked, so the caller must route only /web/ paths
    // here: "/web/help.html" gives "help.html".
    QString name = path.mid(QStringLiteral("/web/").size());
    // Stands before the method test, which would answer this POST with 405. A GET for "buy"
    // matches no branch and ends as 404.
    if (method == "POST" && name == u"buy")
        return buy(body);
    if (method != "GET" && method != "HEAD")
        return HttpAnswer::text(405, "GET only\n");

    if (name.isEmpty())
        name = QStringLiteral("index.html");
    if (name == u"packages.json") {
        QJsonArray list;
        for (const PackageEntry &package : m_catalogue.packages)
            list.append(QJsonObject{{"id", package.id}, {"name", package.name}});
        return HttpAnswer::json({{"packages", list}});
    }
    if (name == u"song.json")
        return HttpAnswer::json(m_songJson(query.queryItemValue(QStringLiteral("id"))));
    if (name.startsWith(u"fonts/")) {
        const QString file = name.mid(6);
        // Exact names only, so "fonts/../x" is never joined to the directory. A listed font that
        // cannot be opened also gets the 404.
        if (file == u"OnonSans.ttf" || file == u"MenkQagan.ttf") {
            QFile font(m_fontDir + u'/' + file);
            if (font.open(QIODevice::ReadOnly))
                return HttpAnswer::text(200, font.readAll(), "font/ttf");
        }
        return HttpAnswer::text(404, "not found\n");
    }
    // Only the pages built into the program: a name cannot reach anything else.
    static const QStringList pages{"index.html",    "help.html",  "agreement.html", "privacy.html",
                                   "download.html", "share.html", "style.css"};
    if (!pages.contains(name))
        return HttpAnswer::text(404, "not found\n");
    QFile page(QStringLiteral(":/standin/web/") + name);
    if (!page.open(QIODevice::ReadOnly))
        return HttpAnswer::text(404, "not found\n");
    return HttpAnswer::text(200, page.readAll(),
                            name.endsWith(u".css") ? "text/css; charset=utf-8" : "text/html; charset=utf-8");
}

HttpAnswer WebPages::buy(const QByteArray &body) const
{
    // A malformed body parses to an empty object, leaving the user empty, so it gets the 400
    // below.
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    const QString user = request.value("userid").toString();
    const QString package = request.value("package").toString();
    if (user.isEmpty() || !m_store.user(user) || !m_catalogue.package(package))
        return HttpAnswer::json({{"ok", false}, {"error", "unknown user or package"}}, 400);
    const QString purchase = m_store.buy(user, package);
    return HttpAnswer::json({{"ok", !purchase.isEmpty()}, {"purchase", purchase}});
}
