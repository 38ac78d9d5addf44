#include "main/registry.h"

#include <QPointer>
#include <QTest>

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
private Q_SLOTS:
    void init()
    {
        Registry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Probe::created = 0;
    }

    void lazyPutCreatesOnFirstFindOnly()
    {
        auto &r = Registry::instance();
        r.lazyPut<Probe>([] { return new Probe; });
        QCOMPARE(Probe::created, 0);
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
        auto &r = Registry::instance();
        auto *a = r.put(new Probe);
        QPointer<Probe> b = new Probe;
        r.put(b.data());
        QCOMPARE(r.find<Probe>(), a);
        QVERIFY(b.isNull());
    }

    void tagsSeparateInstancesOfOneType()
    {
        auto &r = Registry::instance();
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
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing registered as \"Probe#9\""));
        QCOMPARE(Registry::instance().find<Probe>(QStringLiteral("9")), nullptr);
    }

    void ownedEntriesGoWithTheirOwnerPermanentOnesStay()
    {
        auto &r = Registry::instance();
        QPointer<Probe> service = r.put(new Probe);
        QPointer<Probe> lower = r.put(new Probe, QStringLiteral("1"), QStringLiteral("route-1"));
        QPointer<Probe> upper = r.put(new Probe, QStringLiteral("2"), QStringLiteral("route-2"));
        r.lazyPut<OtherProbe>([] { return new OtherProbe; }, {}, QStringLiteral("route-2"));
        QPointer<OtherProbe> lazyOwned = r.find<OtherProbe>();

        QCOMPARE(r.removeOwnedBy(QStringLiteral("route-2")), 2);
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
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
