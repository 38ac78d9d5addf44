#pragma once

#include "main/page_table.h"

#include <QString>
#include <QVariantMap>
#include <optional>

// A link to a screen, as given on the command line: "varuno:/album?id=12" names a route of
// the route table and, where the route reads one, its "id".
struct AppLink
{
    QString text;
    VarunoPage page = VarunoPage::tabHome;
    QVariantMap params;

    static constexpr const char *scheme = "varuno";
    // Bounds on what a caller may hand over: a link's length and an id's.
    static constexpr int maxLength = 2048;
    static constexpr int maxIdLength = 64;
    // The link, or none with the reason in error.
    static std::optional<AppLink> parse(const QString &text, QString *error);
    // The routes a link may name, for the help text.
    static QStringList routes();
};
