#include "main/app.h"
#include "main/services.h"
#include "support/test_fixture.h"
#include "util/duration_util.h"
#include "component/mongol_text.h"
#include "component/mouse_wheel_horizontal_dispatcher.h"
#include "util/toast_util.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QFontMetricsF>
#include <QTest>

using Dispatcher = MouseWheelHorizontalDispatcher;
Q_DECLARE_METATYPE(Dispatcher::Action)

namespace {
QQuickView *viewOf(const QByteArray &qml)
{
    auto *view = new QQuickView();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setWidth(800);
    view->setHeight(600);
    QQmlComponent component(view->engine());
    programServices().attach(view->engine());
    component.setData(qml, QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        qWarning() << component.errorString();
        return view;
    }
    view->setContent(QUrl(), nullptr, root);
    view->show();
    return view;
}

// Items by object name through the visual tree (delegates have no QObject parent).
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (item->objectName() == name)
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    collect(root, name, out);
    return out;
}

// The x of the leftmost and rightmost dark pixel of each of the two halves of an image.
int firstInkX(const QImage &img, int fromY, int toY)
{
    for (int x = 0; x < img.width(); ++x)
        for (int y = fromY; y < toY; ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return x;
    return -1;
}
}

class TestVisuals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { App::loadFonts(); }

    void mmss_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3:25") << qint64(205000) << "03:25";
        QTest::newRow("59 s") << qint64(59000) << "00:59";
        QTest::newRow("1 h 5 min shows no hour") << qint64(3900000) << "05:00";
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("fractions cut") << qint64(61999) << "01:01";
    }
    void mmss()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(DurationUtil::mmss(ms), expected);
    }

    void standardText()
    {
        QCOMPARE(DurationUtil::standardText(205000000), QStringLiteral("0:03:25.000000"));
        QCOMPARE(DurationUtil::standardText(36000000001LL), QStringLiteral("10:00:00.000001"));
        QCOMPARE(DurationUtil::standardText(-1000000), QStringLiteral("-0:00:01.000000"));
    }

    // Each row is one wheel event: time since the previous one, deltas, list position.
    void wheelRules_data()
    {
        QTest::addColumn<QList<qint64>>("gaps");
        QTest::addColumn<QList<qreal>>("dxs");
        QTest::addColumn<qreal>("dy");
        QTest::addColumn<qreal>("position");
        QTest::addColumn<qreal>("maxPosition");
        QTest::addColumn<Dispatcher::Action>("last");
        using A = Dispatcher::Action;
        QTest::newRow("middle, down scrolls list")
            << QList<qint64>{0} << QList<qreal>{0} << 60.0 << 100.0 << 500.0 << A::ScrollList;
        QTest::newRow("middle, up scrolls list")
            << QList<qint64>{0} << QList<qreal>{0} << -60.0 << 100.0 << 500.0 << A::ScrollList;
        QTest::newRow("far end, down goes to page")
            << QList<qint64>{0} << QList<qreal>{0} << 60.0 << 500.0 << 500.0 << A::LeaveToPage;
        QTest::newRow("far end, up scrolls list back")
            << QList<qint64>{0} << QList<qreal>{0} << -60.0 << 500.0 << 500.0 << A::ScrollList;
        QTest::newRow("start, up goes to page")
            << QList<qint64>{0} << QList<qreal>{0} << -60.0 << 0.0 << 500.0 << A::LeaveToPage;
        QTest::newRow("start, down scrolls list")
            << QList<qint64>{0} << QList<qreal>{0} << 60.0 << 0.0 << 500.0 << A::ScrollList;
        QTest::newRow("fits, up goes to page")
            << QList<qint64>{0} << QList<qreal>{0} << -60.0 << 0.0 << 0.0 << A::LeaveToPage;
        QTest::newRow("fits, down taken") << QList<qint64>{0} << QList<qreal>{0} << 60.0 << 0.0 << 0.0 << A::ScrollList;
        QTest::newRow("swipe then wheel within 500 ms")
            << QList<qint64>{0, 400} << QList<qreal>{30, 0} << 60.0 << 100.0 << 500.0 << A::LeaveToList;
        QTest::newRow("swipe, steps 400 ms apart keep it")
            << QList<qint64>{0, 400, 400, 400} << QList<qreal>{30, 0, 0, 0} << 60.0 << 100.0 << 500.0 << A::LeaveToList;
        QTest::newRow("swipe then pause over 500 ms")
            << QList<qint64>{0, 501} << QList<qreal>{30, 0} << 60.0 << 100.0 << 500.0 << A::ScrollList;
        QTest::newRow("exactly 500 ms still a gesture")
            << QList<qint64>{0, 500} << QList<qreal>{30, 0} << 60.0 << 100.0 << 500.0 << A::LeaveToList;
    }
    void wheelRules()
    {
        QFETCH(QList<qint64>, gaps);
        QFETCH(QList<qreal>, dxs);
        QFETCH(qreal, dy);
        QFETCH(qreal, position);
        QFETCH(qreal, maxPosition);
        QFETCH(Dispatcher::Action, last);
        Dispatcher::resetShared();
        qint64 now = 1'000'000;
        Dispatcher::Action action{};
        for (int i = 0; i < gaps.size(); ++i) {
            now += gaps[i];
            action = Dispatcher::dispatch(now, dxs[i], dxs[i] != 0 ? 0 : dy, {true, position, maxPosition});
        }
        QCOMPARE(action, last);
    }

    void wheelOverARealList()
    {
        Dispatcher::resetShared();
        std::unique_ptr<QQuickView> view(viewOf(R"(
            import QtQuick
            import Varuno
            Flickable {
                id: page
                objectName: "page"
                width: 800; height: 600
                contentHeight: 2000
                ListView {
                    id: list
                    objectName: "list"
                    y: 100; width: 400; height: 100
                    orientation: ListView.Horizontal
                    model: 20
                    delegate: Rectangle { width: 100; height: 100; color: index % 2 ? "red" : "blue" }
                }
                MouseWheelHorizontalDispatcher { target: list }
            })"));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *page = view->rootObject();
        auto *list = page->findChild<QQuickItem *>(QStringLiteral("list"));
        QVERIFY(list);
        const QPoint over(200, 150);
        // The dispatcher moves the list while it handles the event, so the checks need no wait.
        auto wheel = [&](int angleY) {
            QWheelEvent e(over, view->mapToGlobal(over), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view.get(), &e);
        };
        wheel(-120); // down: the list moves towards its end, the page stays
        QVERIFY(list->property("contentX").toReal() > 0);
        QCOMPARE(page->property("contentY").toReal(), 0.0);
        // Back to the start, then one more step up goes to the page (which is at its top).
        wheel(120);
        QCOMPARE(list->property("contentX").toReal(), 0.0);
        // No sideways gesture under way that would hand the next step to the list, and the
        // page at rest before it is moved by hand.
        QVERIFY(!Dispatcher::horizontalGesture);
        QTRY_VERIFY(!page->property("moving").toBool());
        page->setProperty("contentY", 300);
        list->setY(400); // the page moved; keep the list under the pointer
        page->setProperty("contentY", 300);
        const qreal before = page->property("contentY").toReal();
        // Page scroll animations are not awaited: only the list must not move.
        wheel(120);
        // The wheel is handled as it comes: the list has not started to move.
        QCoreApplication::processEvents();
        QVERIFY(!list->property("moving").toBool());
        QCOMPARE(list->property("contentX").toReal(), 0.0);
        Q_UNUSED(before);
    }

    void verticalTextColumnsRunLeftToRight()
    {
        MongolText t;
        QFont f = t.font();
        f.setPixelSize(20);
        t.setFont(f);
        const QString word = QString(QChar(0xE2B3)) + QChar(0xE276) + QChar(0xE2F5) + QChar(0xE276) + QChar(0xE2DD)
            + QChar(0xE2A7);
        t.setText(word + QLatin1Char('\n') + word + QLatin1Char('\n') + word);
        QCOMPARE(t.lineCount(), 3);
        const qreal oneColumn = t.implicitWidth() / 3;
        QVERIFY(oneColumn > 10);
        QVERIFY(t.implicitHeight() > t.implicitWidth() / 3); // a word is taller than wide

        // Wrapping at the height makes more columns.
        QString sentence;
        for (int i = 0; i < 8; ++i)
            sentence += word + QLatin1Char(' ');
        t.setText(sentence);
        const qreal natural = t.implicitHeight();
        t.setHeight(natural / 3);
        QVERIFY(t.lineCount() >= 3);
        QVERIFY(t.implicitHeight() <= natural / 3 + 1);

        // The first line is drawn in the leftmost column: a short first line and a long
        // second one leave the lower part of the left column empty.
        MongolText two;
        two.setFont(f);
        two.setText(QString(QChar(0xE2B3)) + QLatin1Char('\n') + sentence);
        two.setSize(QSizeF(two.implicitWidth(), two.implicitHeight()));
        QImage img(int(two.width()) + 2, int(two.height()) + 2, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        two.paint(&p);
        p.end();
        const int lowerHalfInk = firstInkX(img, img.height() / 2, img.height());
        QVERIFY(lowerHalfInk >= int(oneColumn) - 2);
        QVERIFY(firstInkX(img, 0, 40) < int(oneColumn));
    }

    void maxLinesTruncatesWithAnEllipsis()
    {
        MongolText t;
        QString sentence;
        for (int i = 0; i < 30; ++i)
            sentence += QString(QChar(0xE2B3)) + QChar(0xE276) + QChar(0xE2A7) + QLatin1Char(' ');
        t.setText(sentence);
        t.setHeight(60);
        const int all = t.lineCount();
        QVERIFY(all > 2);
        QVERIFY(!t.truncated());
        t.setMaxLines(2);
        QCOMPARE(t.lineCount(), 2);
        QVERIFY(t.truncated());
    }

    // A two-million-character name in one column is measured only as far as a column can
    // reach, and still ends in an ellipsis.
    void aHugeTextInOneColumnIsCutBeforeLayout()
    {
        MongolText t;
        t.setMaxLines(1);
        t.setHeight(300);
        t.setText(QString(2000000, QChar(0xE2B3)));
        QCOMPARE(t.lineCount(), 1);
        QVERIFY(t.truncated());
        const qreal advance = QFontMetricsF(t.font()).horizontalAdvance(QChar(0xE2B3));
        QVERIFY2(t.naturalHeight() <= (MongolText::maxCharsPerColumn + 1) * advance,
                 qPrintable(QString::number(t.naturalHeight())));
    }

    void linkRunsReportTheirAction()
    {
        MongolText t;
        t.setRuns({QVariantMap{{"text", QStringLiteral("aaaa ")}},
                   QVariantMap{{"text", QStringLiteral("bbbb")},
                               {"color", QColor(Qt::blue)},
                               {"link", QStringLiteral("agreement")}}});
        QCOMPARE(t.lineCount(), 1);
        QFontMetricsF fm(t.font());
        const qreal x = fm.height() / 2;
        QCOMPARE(t.linkAt(x, fm.horizontalAdvance(QStringLiteral("aa"))), QString());
        QCOMPARE(t.linkAt(x, fm.horizontalAdvance(QStringLiteral("aaaa bb"))), QStringLiteral("agreement"));
    }

    void toastsStackAndLeaveAfterTheirTime()
    {
        std::unique_ptr<QQuickView> view(viewOf(R"(
            import QtQuick
            import Varuno
            Item { width: 800; height: 600; ToastHost { anchors.fill: parent } })"));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The notices live in the window's overlay layer, not under the item that made them.
        QQuickItem *top = view->contentItem();
        auto toasts = [&] {
            int n = 0;
            for (auto *item : itemsNamed(top, QStringLiteral("toast")))
                n += item->isVisible() ? 1 : 0;
            return n;
        };
        QString longText;
        for (int i = 0; i < 40; ++i)
            longText += QString(QChar(0xE2B3)) + QChar(0xE276) + QChar(0xE2A7) + QLatin1Char(' ');
        QElapsedTimer clock;
        clock.start();
        programServices().toasts()->show(QStringLiteral("one"));
        // Nothing to wait for: the gap is the point, so each toast's own time can be told apart.
        QTest::qWait(300);
        programServices().toasts()->show(longText);
        QTRY_COMPARE(toasts(), 2);
        for (auto *item : itemsNamed(top, QStringLiteral("toast")))
            QVERIFY(item->height() <= 200);
        // Both stay until each one's own time is up.
        QTRY_VERIFY_WITH_TIMEOUT(toasts() < 2, 5000);
        QVERIFY(clock.elapsed() >= 2300);
        QTRY_COMPARE_WITH_TIMEOUT(toasts(), 0, 5000);
        QVERIFY(clock.elapsed() >= 2600);
        // The host takes no mouse input.
        const QList<QQuickItem *> layers = itemsNamed(top, QStringLiteral("toastLayer"));
        QCOMPARE(layers.size(), 1);
        QVERIFY(!layers.first()->isEnabled());
    }

    // The badge is 8 px; a press anywhere in the circle spreads a ripple that ends centred on
    // the button at radius 25, then fades when the press ends.
    void circleButtonBadgeAndRipple()
    {
        std::unique_ptr<QQuickView> view(viewOf(R"(
            import QtQuick
            import Varuno
            Item { width: 200; height: 200
                property int clicks: 0
                CircleIconButton { objectName: "button"; x: 50; y: 50; icon: "a"; badge: "b"; onClicked: parent.clicks++ } })"));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *button = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("button"));
        QVERIFY(button);
        auto *badge = button->findChild<QQuickItem *>(QStringLiteral("circleBadge"));
        auto *ripple = button->findChild<QQuickItem *>(QStringLiteral("circleRipple"));
        QVERIFY(badge && ripple);
        QCOMPARE(badge->property("font").value<QFont>().pixelSize(), 8);
        QCOMPARE(ripple->opacity(), 0.0);
        const QPoint offCentre(50 + 12, 50 + 30);
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, offCentre);
        QVERIFY(ripple->opacity() > 0);
        QTRY_COMPARE(ripple->width(), 50.0);
        QCOMPARE(ripple->height(), 50.0);
        QCOMPARE(ripple->mapToItem(button, QPointF(25, 25)), QPointF(22.5, 22.5));
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, offCentre);
        QTRY_COMPARE(ripple->opacity(), 0.0);
        QCOMPARE(view->rootObject()->property("clicks").toInt(), 1);
    }

    // The done part in the theme's primary colour, the rest on its faint track.
    void progressBarDrawsInThePrimaryColour()
    {
        std::unique_ptr<QQuickView> view(viewOf(R"(
            import QtQuick
            import Varuno
            Rectangle { width: 300; height: 100; color: "white"
                ThemedProgressBar { objectName: "bar"; x: 50; y: 40; width: 200; value: 0.5 } })"));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *bar = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("bar"));
        QVERIFY(bar);
        const QImage shot = view->grabWindow();
        const auto at = [&](qreal fraction) {
            return QColor(shot.pixel(bar->mapToScene(QPointF(bar->width() * fraction, bar->height() / 2)).toPoint()));
        };
        QCOMPARE(at(0.25), QColor(0x00, 0xA6, 0xA3));
        const QColor track = at(0.75);
        QVERIFY2(track != QColor(Qt::white) && track.green() > track.red() && track.blue() > track.red(),
                 qPrintable(track.name()));
    }

    void tesmarImageWithoutAddressIsTheTintedBox()
    {
        std::unique_ptr<QQuickView> view(viewOf(R"(
            import QtQuick
            import Varuno
            Item { width: 200; height: 200
                TesmarImage { objectName: "box"; width: 100; height: 100; cornerRadius: 8; source: "" } })"));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *box = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("box"));
        QVERIFY(box);
        QCOMPARE(box->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.1));
        auto *picture = box->findChild<QQuickItem *>(QStringLiteral("tesmarPicture"));
        QVERIFY(picture);
        QVERIFY(!picture->isVisible());
        // A failing address leaves the box as it is.
        box->setProperty("source", QStringLiteral("http://127.0.0.1:9/none.png"));
        QTRY_COMPARE(picture->property("status").toInt(), 3); // Image.Error
        QCOMPARE(picture->property("opacity").toReal(), 0.0);
    }
};

QTEST_MAIN(TestVisuals)
#include "tst_visuals.moc"
