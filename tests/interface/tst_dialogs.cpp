/*
 * Opens dialogs through the program's dialog service in a real window and checks their buttons,
 * results, dismissal and stacking under a notice. One view with a dialog host and a toast host
 * serves all tests, so each test has to close its dialog before the next one starts. run() starts
 * a dialog without blocking and puts its result in a shared Pending, which the test polls while it
 * clicks or calls the service. The last test checks DialogAnswerer, which replies to dialogs in
 * place of a user.
 */
#include "main/app.h"
#include "main/services.h"
#include "support/test_fixture.h"
#include "menksoft/app_strings.h"
#include "support/dialog_answerer.h"
#include "support/quick_waits.h"
#include "util/get_util.h"
#include "util/toast_util.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>

namespace {
// Starts a dialog and returns a shared slot that receives its result.
struct Pending
{
    // Kept apart from the result because a dialog closed by an outside click yields an invalid
    // QVariant, which looks the same as no result yet.
    bool done = false;
    QVariant result;
};
// The parameters are taken by value because the coroutine outlives the call: references to the
// caller's temporaries would dangle after the first suspension. The shared pointer also keeps the
// slot alive if a failed check makes the test return early. QCoro tasks start at once and go on
// after the returned Task is dropped, so callers can ignore it.
QCoro::Task<> run(QString content, DialogOptions options, std::shared_ptr<Pending> out)
{
    out->result = co_await programServices().dialogs()->defaultMongolDialog(std::move(content), std::move(options));
    out->done = true;
}
}

class TestDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;

    // Returns null only when no item of that name is left, hidden ones included. Tests use this to
    // wait until a closed dialog has really been deleted, not merely hidden.
    QQuickItem *find(const QString &name)
    {
        // Closed dialogs linger until deleted: prefer the one on screen.
        QQuickItem *any = nullptr;
        for (auto *item : m_view->contentItem()->findChildren<QQuickItem *>(name)) {
            if (item->isVisible() && item->opacity() > 0)
                return item;
            any = item;
        }
        return any;
    }
    // By object name through the visual tree, where delegates are found as well.
    static QQuickItem *visualChild(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = visualChild(child, name))
                return found;
        }
        return nullptr;
    }
    // The item must be at rest: its centre is worked out once, and an item still sliding or
    // scaling could have moved away from that point when the click arrives.
    void click(QQuickItem *item)
    {
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        App::loadFonts();
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The services are attached before the component is created, because bindings in the QML
        // already run during create().
        programServices().attach(m_view->engine());
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(m_view->engine());
        component.setData("import QtQuick\nimport Varuno\nItem { width: 880; height: 670\n"
                          "DialogHost { anchors.fill: parent }\nToastHost { anchors.fill: parent } }",
                          QUrl());
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        m_view->setContent(QUrl(), nullptr, root);
        m_view->resize(880, 670);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // The four rows cover every combination of the two callbacks, including a dialog with no
    // button at all.
    void buttonsOnlyForGivenCallbacks_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("both") << true << true;
        QTest::newRow("confirm only") << true << false;
        QTest::newRow("cancel only") << false << true;
        QTest::newRow("none") << false << false;
    }
    void buttonsOnlyForGivenCallbacks()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, cancel);
        // A callback left unset is what hides its button, so each flag is both the setup and the
        // expected visibility.
        DialogOptions o;
        if (confirm)
            o.onConfirm = programServices().dialogs()->closeWithYes();
        if (cancel)
            o.onCancel = programServices().dialogs()->closeWithNo();
        auto out = std::make_shared<Pending>();
        run(QStringLiteral("content"), o, out);
        QTRY_VERIFY(find(QStringLiteral("dialogContent")));
        QTRY_VERIFY(find(QStringLiteral("dialogContent"))->isVisible());
        QCOMPARE(find(QStringLiteral("dialogConfirm"))->isVisible(), confirm);
        QCOMPARE(find(QStringLiteral("dialogCancel"))->isVisible(), cancel);
        // No title was set, so its item exists but must stay hidden.
        QVERIFY(!find(QStringLiteral("dialogTitle"))->isVisible());
        if (confirm) {
            QCOMPARE(find(QStringLiteral("dialogConfirm"))->property("kind").toString(), QStringLiteral("filled"));
            QCOMPARE(find(QStringLiteral("dialogConfirm"))->property("text").toString(),
                     Strings::get(QStringLiteral("confirm")));
        }
        if (cancel)
            QCOMPARE(find(QStringLiteral("dialogCancel"))->property("kind").toString(), QStringLiteral("outlined"));
        // Closing through the service works for all four rows, including the one that has no
        // button to click.
        programServices().dialogs()->back();
        QTRY_VERIFY(out->done);
        // Waits for deletion so that the next row's find() cannot pick up this dialog's content.
        QTRY_VERIFY(!find(QStringLiteral("dialogContent")));
    }

    // One dialog is opened per case and closed in the named way. Confirm must give true, cancel
    // false, and a click outside an invalid QVariant, so a caller can tell a refusal from a
    // dismissal.
    void resultsByHowTheDialogCloses()
    {
        struct Case
        {
            const char *how;
            QVariant expected;
        };
        for (const Case &c : {Case{"confirm", true}, Case{"cancel", false}, Case{"outside", QVariant()}}) {
            DialogOptions o;
            o.title = QStringLiteral("title");
            o.onConfirm = programServices().dialogs()->closeWithYes();
            o.onCancel = programServices().dialogs()->closeWithNo();
            auto out = std::make_shared<Pending>();
            run(QStringLiteral("content"), o, out);
            QTRY_VERIFY(find(QStringLiteral("dialogConfirm")) && find(QStringLiteral("dialogConfirm"))->isVisible());
            QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString()); // the popup open and in its place
            QVERIFY(find(QStringLiteral("dialogTitle"))->isVisible());
            // The point (10, 10) in the last branch is near the window's corner, away from the
            // card, so it lands on the barrier.
            if (qstrcmp(c.how, "confirm") == 0)
                click(find(QStringLiteral("dialogConfirm")));
            else if (qstrcmp(c.how, "cancel") == 0)
                click(find(QStringLiteral("dialogCancel")));
            else
                QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            QTRY_VERIFY2(out->done, c.how);
            QCOMPARE(out->result, c.expected);
            // The service must already count the dialog as closed when its result arrives, even
            // though its items may take a little longer to go.
            QCOMPARE(programServices().dialogs()->openCount(), 0);
            QTRY_VERIFY(!find(QStringLiteral("dialogContent")));
        }
    }

    void barrierOffIgnoresOutsideClicks()
    {
        DialogOptions o;
        // close() gives no value, unlike closeWithNo(), which is why the result is checked to be
        // invalid at the end.
        o.onCancel = programServices().dialogs()->close();
        o.barrierDismissible = false;
        o.textCancel = QStringLiteral("x");
        auto out = std::make_shared<Pending>();
        run(QStringLiteral("content"), o, out);
        QTRY_VERIFY(find(QStringLiteral("dialogCancel")) && find(QStringLiteral("dialogCancel"))->isVisible());
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // Nothing to wait for: the point is that the dialog does not close.
        QTest::qWait(200);
        QVERIFY(!out->done);
        // A text given in the options replaces the button's usual caption.
        QCOMPARE(find(QStringLiteral("dialogCancel"))->property("text").toString(), QStringLiteral("x"));
        click(find(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->result.isValid());
    }

    // Pressing a button only runs its callback; closing is up to that callback. Here it merely
    // counts, so the dialog must stay open until back() closes it from outside.
    void aCallbackThatDoesNotCloseKeepsTheDialog()
    {
        int presses = 0;
        DialogOptions o;
        // The counter is captured by reference, so the dialog must not outlive this function with
        // its button still usable.
        o.onConfirm = [&presses] { ++presses; };
        auto out = std::make_shared<Pending>();
        run(QStringLiteral("content"), o, out);
        QTRY_VERIFY(find(QStringLiteral("dialogConfirm")) && find(QStringLiteral("dialogConfirm"))->isVisible());
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        click(find(QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(presses, 1);
        QVERIFY(!out->done);
        // The value passed to back() becomes the dialog's result unchanged.
        programServices().dialogs()->back(QStringLiteral("value"));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->result, QVariant(QStringLiteral("value")));
    }

    // The card and its scrim are drawn in the window's overlay layer; a notice raised
    // meanwhile must still be seen.
    void aNoticeShowsOverAnOpenDialog()
    {
        // The length matters: the card has to be big enough to reach under the notice, which the
        // contains() check below confirms.
        QString content;
        for (int i = 0; i < 30; ++i)
            content += QString(QChar(0xE2B3)) + QChar(0xE276) + QChar(0xE2A7) + QLatin1Char(' ');
        DialogOptions o;
        o.onCancel = programServices().dialogs()->close();
        auto out = std::make_shared<Pending>();
        run(content, o, out);
        // Closed however the test ends, so the next one starts without it.
        const auto closing = qScopeGuard([out] {
            if (!out->done)
                programServices().dialogs()->back();
        });
        QTRY_VERIFY(find(QStringLiteral("dialogCancel")) && find(QStringLiteral("dialogCancel"))->isVisible());
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        programServices().toasts()->show(QStringLiteral("notice"));
        QQuickItem *toast = nullptr;
        // The assignment inside the condition is repeated on each try, so toast is set as soon as
        // a visible one turns up.
        QTRY_VERIFY((toast = visualChild(m_view->contentItem(), QStringLiteral("toast"))));
        // The colour measured below depends on full opacity, so the fade-in must be over first.
        QTRY_COMPARE(toast->opacity(), 1.0);
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        // A point inside the notice's box, beside its text, that lies on the dialog's card.
        QObject *popup = m_view->contentItem()->findChild<QObject *>(
            QStringLiteral("dialog_%1").arg(programServices().dialogs()->topDialog()));
        QVERIFY(popup);
        auto *card = popup->property("background").value<QQuickItem *>();
        QVERIFY(card);
        const QPoint point = toast->mapToScene(QPointF(4, toast->height() / 2)).toPoint();
        QVERIFY(card->mapRectToScene(card->boundingRect()).contains(point));
        // The notice's 70 % black over the white card; beneath the card it would not show at
        // all, and over the scrim alone it would be darker still.
        const int grey = qGray(m_view->grabWindow().pixel(point));
        QVERIFY2(grey > 60 && grey < 100, qPrintable(QString::number(grey)));
        programServices().dialogs()->back();
        QTRY_VERIFY(out->done);
        QTRY_VERIFY(!find(QStringLiteral("dialogContent")));
    }

    // The other tests' stand-in for the user: each answer closes the dialog as that answer
    // would, and what the dialog said is kept.
    void theAnswererAnswersAsTold_data()
    {
        QTest::addColumn<DialogAnswerer::Answer>("answer");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("closes");
        using A = DialogAnswerer::Answer;
        QTest::newRow("confirm") << A::confirm << QVariant(true) << true;
        QTest::newRow("cancel") << A::cancel << QVariant(false) << true;
        QTest::newRow("outside") << A::outside << QVariant() << true;
        QTest::newRow("close with a value") << A::close << QVariant(QStringLiteral("v")) << true;
        // With no answer the dialog stays open, so the result column is not used for this row.
        QTest::newRow("none") << A::none << QVariant() << false;
    }
    void theAnswererAnswersAsTold()
    {
        QFETCH(DialogAnswerer::Answer, answer);
        QFETCH(QVariant, result);
        QFETCH(bool, closes);
        // Must exist before run(), because the dialog opens during that call and the answerer has
        // to see it open.
        DialogAnswerer answerer(programServices().dialogs(), answer);
        // Only this answer takes its value from the test; the others get theirs from the callbacks
        // or from the dismissal.
        if (answer == DialogAnswerer::Answer::close)
            answerer.closeWith(result);
        DialogOptions o;
        o.title = QStringLiteral("title");
        o.onConfirm = programServices().dialogs()->closeWithYes();
        o.onCancel = programServices().dialogs()->closeWithNo();
        auto out = std::make_shared<Pending>();
        run(QStringLiteral("asked"), o, out);
        // No waiting is needed here: run() reaches the service before it first suspends, so the
        // question is already recorded when it returns.
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.contents(), QStringList{QStringLiteral("asked")});
        QCOMPARE(answerer.opened().first().value(QStringLiteral("title")).toString(), QStringLiteral("title"));
        if (closes) {
            QTRY_VERIFY(out->done);
            QCOMPARE(out->result, result);
        } else {
            // The answerer's turn (it answers on the next one) has passed: the dialog stays open.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY(!out->done);
            // Nobody answered, so the test closes the dialog itself to leave the shared view empty
            // for the next row.
            programServices().dialogs()->back();
            QTRY_VERIFY(out->done);
        }
        QCOMPARE(programServices().dialogs()->openCount(), 0);
        QTRY_VERIFY(!find(QStringLiteral("dialogContent")));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
