/*
 * Checks the helpers that tell whether a Qt Quick window is still moving. Each data row supplies a
 * piece of QML with a start() function and the text that inMotion() should report for it. The test
 * loads the piece, waits until the window is at rest, calls start(), asks at once what is moving,
 * and then waits for rest again. Rows with an empty text are those where nothing must be reported.
 */
#include "support/quick_waits.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

// The rest detector reads Qt Quick's own types by class and property name, which a Qt update
// can change without a compile error: each kind of motion it knows is started here and must be
// seen while it lasts and no longer once it is over.
class TestQuickWaits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void motionIsSeenUntilItEnds_data()
    {
        QTest::addColumn<QByteArray>("body"); // the root item's content, with a start() that sets something moving
        QTest::addColumn<QString>("seen"); // part of what inMotion says, or empty: nothing
        // Assigning x starts the Behavior's animation, so the motion is reported under the
        // property it acts on.
        QTest::newRow("Behavior") << QByteArray(R"(
            Rectangle { id: box; width: 10; height: 10; Behavior on x { NumberAnimation { duration: 400 } } }
            function start() { box.x = 200 })")
                                  << "on x under way";
        QTest::newRow("animation") << QByteArray(R"(
            Rectangle { id: box; width: 10; height: 10 }
            NumberAnimation { id: slide; target: box; property: "x"; to: 200; duration: 400 }
            function start() { slide.start() })")
                                   << "running";
        // Nothing is expected although the box keeps turning: an infinite loop never ends, so
        // counting it as motion would leave a wait for rest without an end.
        QTest::newRow("endless animation") << QByteArray(R"(
            Rectangle { id: box; width: 10; height: 10 }
            RotationAnimation { id: spin; target: box; from: 0; to: 360; duration: 400; loops: Animation.Infinite }
            function start() { spin.start() })")
                                           << "";
        // The animation here belongs to the Transition, so the transition is what has to be
        // recognised as running.
        QTest::newRow("state change") << QByteArray(R"(
            Rectangle { id: box; width: 10; height: 10
                states: State { name: "right"; PropertyChanges { target: box; x: 200 } }
                transitions: Transition { NumberAnimation { property: "x"; duration: 400 } } }
            function start() { box.state = "right" })")
                                      << "QQuickTransition running";
        QTest::newRow("popup opening") << QByteArray(R"(
            Popup { id: pop; width: 100; height: 100
                enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 400 } } }
            function start() { pop.open() })")
                                       << "opening or closing";
        // An XAnimator does not update the item's x property until it finishes, so watching
        // positions would miss this motion; the StackView itself has to say that it is busy.
        QTest::newRow("page change") << QByteArray(R"(
            StackView { id: stack; anchors.fill: parent
                initialItem: Rectangle { color: "red" }
                pushEnter: Transition { XAnimator { from: 400; to: 0; duration: 400 } }
                Component { id: page; Rectangle { color: "blue" } } }
            function start() { stack.push(page) })")
                                     << "changing pages";
        // 500 rows of 40 pixels make 20000 pixels of content in a 400 pixel view, so the flick has
        // plenty of room to keep moving when it is checked.
        QTest::newRow("flicked list") << QByteArray(R"(
            ListView { id: list; anchors.fill: parent; model: 500
                delegate: Rectangle { width: 100; height: 40 } }
            function start() { list.flick(0, -4000) })")
                                      << "moving";
        QTest::newRow("nothing") << QByteArray("function start() {}") << "";
    }
    void motionIsSeenUntilItEnds()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, seen);
        QQuickView view;
        QQmlComponent component(view.engine());
        // The body is pasted inside the root Item, so its start() becomes a method of the root and
        // can be invoked by name.
        component.setData("import QtQuick\nimport QtQuick.Controls\nItem { width: 400; height: 400\n" + body + "\n}",
                          QUrl());
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        view.setContent(QUrl(), nullptr, root);
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The window must be at rest first, or motion from loading could be taken for the motion
        // that start() causes.
        QCOMPARE(quicktest::waitUntilStill(&view), QString());

        // The call runs directly in this thread, and no events are processed before inMotion()
        // looks, so the 400 ms animations cannot have finished yet.
        QMetaObject::invokeMethod(root, "start");
        const QStringList moving = quicktest::inMotion(&view);
        if (seen.isEmpty()) {
            QCOMPARE(moving, QStringList());
        } else {
            // Only a part has to match, since the report may hold further details and several
            // entries.
            QVERIFY2(moving.join(u'\n').contains(seen), qPrintable(moving.join(u", ")));
            QCOMPARE(quicktest::waitUntilStill(&view), QString());
        }
    }
};

QTEST_MAIN(TestQuickWaits)
#include "tst_quick_waits.moc"
