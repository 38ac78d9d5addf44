/*
 * Checks how the object registry creates, keeps and removes its entries, and which change the
 * router proposes for a view that lags behind its stack. QtTest calls init() before each test
 * function and each data row, so every case starts with an empty Registry and a zeroed
 * construction count. That count shows whether a lazy factory has run, and QPointers show whether
 * an object has been destroyed. The plan cases build a Router over the same registry and compare
 * its answer with a table.
 */
#include "controller/controllers.h"
#include "main/registry.h"
#include "main/router.h"

#include <QPointer>
#include <QRegularExpression>
#include <memory>
#include <QTest>

// Q_OBJECT gives the class its own meta object, so className() returns "Probe", which the removal
// callback below records.
class Probe : public QObject
{
    Q_OBJECT
public:
    static inline int created = 0;
    Probe() { ++created; }
};

class OtherProbe : public QObject
{
    Q_OBJECT
};

class TestRegistry : public QObject
{
    Q_OBJECT
    std::unique_ptr<Registry> m_registry;
private Q_SLOTS:
    // No event loop runs between tests, so deletions deferred by an earlier test stay queued until
    // they are sent by hand. The counter is cleared last so that each case counts from zero.
    void init()
    {
        m_registry = std::make_unique<Registry>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Probe::created = 0;
    }
    void cleanup() { m_registry.reset(); }

    void lazyPutCreatesOnFirstFindOnly()
    {
        auto &r = *m_registry;
        r.lazyPut<Probe>([] { return new Probe; });
        QCOMPARE(Probe::created, 0);
        // An entry counts as registered while its object does not exist yet: the count is still 0
        // here, rises to 1 on the first find and stays there.
        QVERIFY(r.isRegistered<Probe>());
        Probe *first = r.find<Probe>();
        QVERIFY(first);
        QCOMPARE(Probe::created, 1);
        QCOMPARE(r.find<Probe>(), first);
        QCOMPARE(Probe::created, 1);
        // A second lazy registration does not replace the existing one.
        r.lazyPut<Probe>([] { return new Probe; });
        QCOMPARE(r.find<Probe>(), first);
        QCOMPARE(Probe::created, 1);
    }

    void putKeepsTheFirstInstance()
    {
        auto &r = *m_registry;
        auto *a = r.put(new Probe);
        // The rejected object is destroyed, so only a QPointer can be examined afterwards. It is
        // null without any flush of deferred deletions, which means callers must go on with the
        // pointer put() returns, not the one they passed.
        QPointer<Probe> b = new Probe;
        r.put(b.data());
        QCOMPARE(r.find<Probe>(), a);
        QVERIFY(b.isNull());
    }

    // An entry is identified by type and tag together, and leaving out the tag is a key of its
    // own. Removing "5" therefore leaves "7" and the untagged entry alone.
    void tagsSeparateInstancesOfOneType()
    {
        auto &r = *m_registry;
        auto *plain = r.put(new Probe);
        auto *five = r.put(new Probe, QStringLiteral("5"));
        auto *seven = r.put(new Probe, QStringLiteral("7"));
        QCOMPARE(r.find<Probe>(), plain);
        QCOMPARE(r.find<Probe>(QStringLiteral("5")), five);
        QCOMPARE(r.find<Probe>(QStringLiteral("7")), seven);
        QVERIFY(r.remove<Probe>(QStringLiteral("5")));
        QVERIFY(!r.isRegistered<Probe>(QStringLiteral("5")));
        QCOMPARE(r.find<Probe>(QStringLiteral("7")), seven);
        // Types do not collide either.
        QVERIFY(!r.isRegistered<OtherProbe>(QStringLiteral("7")));
    }

    void findOfMissingEntryIsNull()
    {
        // The expected warning must be announced before the call, and the test also fails if it
        // never comes. It names the entry as type, "#" and tag.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing registered as \"Probe#9\""));
        QCOMPARE(m_registry->find<Probe>(QStringLiteral("9")), nullptr);
    }

    // The third argument of put() names the owner and the fourth is called on removal. An entry
    // without an owner is permanent.
    void ownedEntriesGoWithTheirOwnerPermanentOnesStay()
    {
        auto &r = *m_registry;
        QPointer<Probe> service = r.put(new Probe);
        QPointer<Probe> lower = r.put(new Probe, QStringLiteral("1"), QStringLiteral("route-1"));
        QStringList told;
        QPointer<Probe> upper = r.put(new Probe, QStringLiteral("2"), QStringLiteral("route-2"), [&told](QObject *o) {
            told << QString::fromLatin1(o->metaObject()->className());
        });
        r.lazyPut<OtherProbe>([] { return new OtherProbe; }, {}, QStringLiteral("route-2"));
        // Finding the lazy entry builds its object, so the removal below has a live instance to
        // delete.
        QPointer<OtherProbe> lazyOwned = r.find<OtherProbe>();

        // Two entries belong to route-2, the tagged Probe and the OtherProbe; route-1 and the
        // permanent entry are not counted.
        QCOMPARE(r.removeOwnedBy(QStringLiteral("route-2")), 2);
        // The owner's entry is told before it goes (controllers close there).
        QCOMPARE(told, QStringList{QStringLiteral("Probe")});
        // Removal defers the deletion, so the pointers are checked only after these events are
        // sent. The callback has already run by then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(upper.isNull());
        QVERIFY(lazyOwned.isNull());
        QVERIFY(!lower.isNull());
        QVERIFY(!service.isNull());
        QCOMPARE(r.find<Probe>(QStringLiteral("1")), lower.data());
        QCOMPARE(r.find<Probe>(), service.data());
        // Removing by an empty owner never touches permanent entries.
        QCOMPARE(r.removeOwnedBy(QString()), 0);
        QVERIFY(r.isRegistered<Probe>());
    }

    // The view asks which change brings what it shows in line with the stack; the plan keeps
    // the shown pages that still match from the bottom and names only what changes.
    void viewPlanFollowsTheStack_data()
    {
        QTest::addColumn<QStringList>("opened"); // routes pushed, bottom first
        QTest::addColumn<int>("pops"); // then popped
        // Instance ids exist only once the routes are pushed, so a row refers to pages by
        // position.
        QTest::addColumn<QList<int>>("shown"); // what the view shows: indices into the opened
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QStringList>("items"); // routes of the pages to add
        QTest::newRow("nothing shown yet")
            << QStringList{"/a", "/b"} << 0 << QList<int>{} << "push" << 0 << QStringList{"/a", "/b"};
        QTest::newRow("in line") << QStringList{"/a", "/b"} << 0 << QList<int>{0, 1} << "none" << 2 << QStringList{};
        QTest::newRow("one pushed") << QStringList{"/a", "/b", "/c"} << 0 << QList<int>{0, 1} << "push" << 2
                                    << QStringList{"/c"};
        QTest::newRow("one popped") << QStringList{"/a", "/b", "/c"} << 1 << QList<int>{0, 1, 2} << "pop" << 2
                                    << QStringList{};
        // The view shows pages 0 and 2 while the stack holds 0, 1 and 2. Position 0 matches and
        // position 1 does not, so one page is kept and both /b and /c are added, although /c was
        // already shown.
        QTest::newRow("top replaced") << QStringList{"/a", "/b", "/c"} << 0 << QList<int>{0, 2} << "replace" << 1
                                      << QStringList{"/b", "/c"};
        // The view's bottom page is /b but the stack's is /a, so nothing matches from the bottom
        // and keep is 0.
        QTest::newRow("bottom differs") << QStringList{"/a", "/b"} << 0 << QList<int>{1} << "clear" << 0
                                        << QStringList{"/a", "/b"};
    }
    void viewPlanFollowsTheStack()
    {
        QFETCH(QStringList, opened);
        QFETCH(int, pops);
        QFETCH(QList<int>, shown);
        QFETCH(QString, op);
        QFETCH(int, keep);
        QFETCH(QStringList, items);
        Controllers controllers(m_registry.get(), nullptr);
        Router router(&controllers);
        QList<Router::RouteDef> routes;
        for (const char *r : {"/a", "/b", "/c"})
            routes.append({QString::fromLatin1(r), QUrl(QStringLiteral("qrc:/page.qml")), {}});
        router.setRoutes(routes);
        for (const QString &r : opened)
            QVERIFY(router.push(r));
        // Ids are collected before popping because the "one popped" row must name a page that has
        // already left the stack.
        QStringList ids;
        for (const auto &o : router.stack())
            ids << o.instanceId;
        for (int i = 0; i < pops; ++i)
            router.pop();
        QStringList shownIds;
        for (int i : shown)
            shownIds << ids.at(i);
        const QVariantMap plan = router.plan(shownIds);
        QCOMPARE(plan.value("op").toString(), op);
        QCOMPARE(plan.value("keep").toInt(), keep);
        QStringList itemRoutes;
        for (const QVariant &item : plan.value("items").toList())
            itemRoutes << item.toMap().value("route").toString();
        QCOMPARE(itemRoutes, items);
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
