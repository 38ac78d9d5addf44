/*
 * Checks which texts AppLink::parse accepts as links to a screen, and what it makes of them. A
 * table gives each text with the expected verdict, route and id, and one test method runs for each
 * row. A refused link must come with a reason, and an accepted one must give back its route and
 * decoded id. A separate test looks at the list of routes.
 */
#include "main/app_link.h"

#include <QTest>

// Links that open a screen: the route table's routes with their "id", nothing else.
class TestLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void links_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("id");
        QTest::newRow("album") << "varuno:/album?id=12" << true << "/album"
                               << "12";
        QTest::newRow("singer") << "varuno:/singer?id=3" << true << "/singer"
                                << "3";
        QTest::newRow("album group") << "varuno:/albums?id=9" << true << "/albums"
                                     << "9";
        QTest::newRow("a tab") << "varuno:/tab/search" << true << "/tab/search"
                               << "";
        // Accepted without an id, unlike an album, so the need for one depends on the route.
        QTest::newRow("membership song, id optional") << "varuno:/vip/song" << true << "/vip/song"
                                                      << "";
        // The id is percent-decoded: %20 arrives as a space.
        QTest::newRow("encoded id") << "varuno:/album?id=a%20b" << true << "/album"
                                    << "a b";
        QTest::newRow("unknown route") << "varuno:/nowhere" << false << ""
                                       << "";
        QTest::newRow("missing id") << "varuno:/album" << false << ""
                                    << "";
        // An empty id counts as a missing one.
        QTest::newRow("empty id") << "varuno:/album?id=" << false << ""
                                  << "";
        QTest::newRow("other parameter") << "varuno:/album?id=1&x=2" << false << ""
                                         << "";
        // A parameter the route does not read makes the whole link invalid; it is not dropped.
        QTest::newRow("id where none is read") << "varuno:/tab/home?id=1" << false << ""
                                               << "";
        QTest::newRow("other scheme") << "https://example.org/album?id=1" << false << ""
                                      << "";
        // After two slashes the next word is a host, leaving /album?id=1 as a path and query that
        // would pass by themselves.
        QTest::newRow("with a host") << "varuno://evil/album?id=1" << false << ""
                                     << "";
        QTest::newRow("not a link") << "album 12" << false << ""
                                    << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
        // This row and the next stand on either side of the limit: maxIdLength characters pass and
        // one more fails.
        QTest::newRow("longest id") << QStringLiteral("varuno:/album?id=") + QString(AppLink::maxIdLength, u'7') << true
                                    << "/album" << QString(AppLink::maxIdLength, u'7');
        QTest::newRow("id too long") << QStringLiteral("varuno:/album?id=") + QString(AppLink::maxIdLength + 1, u'7')
                                     << false << ""
                                     << "";
        // Decodes to 1, a NUL character and 2, because %00 takes just two hex digits.
        QTest::newRow("id with a control character") << "varuno:/album?id=1%002" << false << ""
                                                     << "";
        QTest::newRow("a megabyte") << QStringLiteral("varuno:/album?id=") + QString(1 << 20, u'7') << false << ""
                                    << "";
    }
    void links()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, route);
        QFETCH(QString, id);
        QString why;
        const auto link = AppLink::parse(text, &why);
        QCOMPARE(link.has_value(), valid);
        if (!valid) {
            // Rows expected to fail stop here, so their empty route and id are never compared.
            QVERIFY(!why.isEmpty());
            return;
        }
        QCOMPARE(routeOf(link->page), route);
        QCOMPARE(link->params.value(QStringLiteral("id")).toString(), id);
        // Without an id the parameter must be absent, not present and empty; value() alone gives
        // an empty string for both.
        QCOMPARE(link->params.contains(QStringLiteral("id")), !id.isEmpty());
    }

    void helpListsEveryRoute()
    {
        const QStringList routes = AppLink::routes();
        // The exact count makes this test fail whenever a route is added or removed, so it has to
        // be updated along with the table.
        QCOMPARE(routes.size(), 13);
        // A route that needs an id is listed with a placeholder for it, and a tab is listed bare.
        QVERIFY(routes.contains(QStringLiteral("/album?id=ID")));
        QVERIFY(routes.contains(QStringLiteral("/tab/home")));
    }
};

QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
