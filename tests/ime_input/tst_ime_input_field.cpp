/*
 * Tests the input method in a real window: QML loads a page with a rotated text field inside
 * ImeInput, and simulated key clicks go through the window as a user's would. The tests read back
 * the field's text and caret, the ImeInputState object and the two popups, and check where the
 * popups open. One page serves the tests in turn, with init() resetting the field and focus before
 * each, until the last test loads a page of its own. The dictionary stays closed, so candidates
 * come from the rules alone.
 */
#include "main/app.h"
#include "ime_input/db.h"
#include "component/ime_input_state.h"
#include "key_harness.h"
#include "support/quick_waits.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

// A page with one Mongolian field (a rotated TextField inside ImeInput) whose text column
// stands `columnX` from the window's left edge, and a plain field to move the focus to.
QByteArray pageWithFieldAt(int columnX)
{
    // The field is 320 x 40 and turned by 90 degrees about its centre, so it exactly covers the 40
    // x 320 ImeInput around it. The page counts accepted signals and Escape shortcuts in
    // properties, which the tests read to see which keys got past the composition.
    return QByteArrayLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import Varuno
        Rectangle {
            id: page
            width: 880; height: 670
            color: "white"
            property int accepted: 0
            property int escapes: 0
            Shortcut { sequence: "Esc"; onActivated: page.escapes++ }
            TextField { objectName: "other"; x: 20; y: 20; width: 200 }
            ImeInput {
                objectName: "imeInput"
                x: )")
        + QByteArray::number(columnX) + QByteArrayLiteral(R"(; y: 60
                width: 40; height: 320
                TextField {
                    objectName: "field"
                    anchors.centerIn: parent
                    width: 320; height: 40
                    rotation: 90
                    font.family: "OnonSans"
                    font.pixelSize: 18
                    onAccepted: page.accepted++
                }
            }
        })");
}

// Walks the visual tree, parents before children and siblings in order, so the results can be
// matched by index with the candidates.
QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> out;
    if (item->objectName() == name)
        out << item;
    for (QQuickItem *child : item->childItems())
        out << itemsNamed(child, name);
    return out;
}

} // namespace

class TestImeInputField : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // These pointers belong to the page in m_view, so load() has to look them up again whenever it
    // replaces the view.
    QQuickItem *m_field = nullptr;
    QQuickItem *m_other = nullptr;
    ImeInputState *m_ime = nullptr;
    QElapsedTimer m_sinceShift; // since the first tap of the last double Shift

    // Replaces any earlier window with a new one and leaves the Mongolian field focused, ready for
    // key clicks.
    void load(int columnX)
    {
        m_view = std::make_unique<QQuickView>();
        // Has to be set before setData compiles the page, whose imports are looked up under this
        // path too.
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_view->engine());
        component.setData(pageWithFieldAt(columnX), QUrl());
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // Makes the separately created root the view's content, so rootObject() finds it later.
        m_view->setContent(QUrl(), nullptr, root);
        m_view->resize(880, 670);
        m_view->show();
        m_view->requestActivate();
        // Without an active window no item can hold the active focus, and the key clicks would not
        // arrive at the field.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        m_field = root->findChild<QQuickItem *>(QStringLiteral("field"));
        m_other = root->findChild<QQuickItem *>(QStringLiteral("other"));
        QVERIFY(m_field && m_other);
        m_ime = root->findChild<ImeInputState *>();
        QVERIFY(m_ime);
        QCOMPARE(m_ime->field(), m_field); // found inside ImeInput without being named
        m_field->forceActiveFocus();
        QTRY_VERIFY(m_field->hasActiveFocus());
    }
    // Looked up afresh on each call, because load() may have replaced the page since the last one.
    QObject *popup(const char *name) const
    {
        return m_view->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
    }
    // A Qt Quick popup reports opened once it is fully open, after any enter transition, so
    // callers poll this with QTRY_VERIFY when they expect a change.
    bool popupOpen(const char *name) const { return popup(name)->property("opened").toBool(); }
    QString fieldText() const { return m_field->property("text").toString(); }
    int caret() const { return m_field->property("cursorPosition").toInt(); }
    // Clicks go to the window rather than the field, so they take the usual route through
    // shortcuts and focus. One char is one key, so the text has to be ASCII.
    void type(const char *keys)
    {
        for (const char *k = keys; *k; ++k)
            QTest::keyClick(m_view.get(), *k);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_view.get(), key, modifiers);
    }
    // Shift tapped twice, as a person does it: not within the double-press time of the pair
    // before, which would make the first tap of this one a double press already.
    void doubleShift()
    {
        // Nothing to wait for: the double press is a matter of the clock alone.
        if (m_sinceShift.isValid())
            QVERIFY(QTest::qWaitFor([this] { return m_sinceShift.elapsed() > ime::ImeInput::doubleShiftMs; }, 10000));
        key(Qt::Key_Shift);
        // Started after the first tap has been handled, so the elapsed time never overstates the
        // gap and the next pair cannot come too early.
        m_sinceShift.start();
        key(Qt::Key_Shift);
    }
    // The caret's text column in window coordinates.
    QRectF caretColumn() const
    {
        // positionToRectangle answers in the field's own coordinates, where the caret is narrow
        // and tall. Mapping to the scene applies the rotation, after which its right edge is the
        // side of the column and its bottom lies just below the caret.
        QRectF local;
        QMetaObject::invokeMethod(m_field, "positionToRectangle", Q_RETURN_ARG(QRectF, local), Q_ARG(int, caret()));
        return m_field->mapRectToScene(local);
    }
    // Clears the field and takes the focus away and back. The focus change discards a composition
    // left by the test before, switches the input on again and shows the hint box.
    void reset()
    {
        m_field->setProperty("text", QString());
        // Focusing a field that already has the focus would change nothing, so it has to lose it
        // first.
        m_other->forceActiveFocus();
        m_field->forceActiveFocus();
        QTRY_VERIFY(m_field->hasActiveFocus());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!ime::db().isOpen()); // candidates from the rules alone, as before the dictionary opens
        // Comes before load(), since the page's field asks for one of these fonts.
        App::loadFonts();
        // Leaves room on the right for a full page of candidates: 400 + 40 + 10 * 30 = 740 of 880.
        load(400);
    }
    void init() { reset(); }

    void typingBagshAndPickingTheFirst()
    {
        type("bags");
        QCOMPARE(fieldText(), QString());
        QTRY_VERIFY(popupOpen("imeCandidateBox"));
        type("h");
        QCOMPARE(fieldText(), QString());
        QCOMPARE(m_ime->latinBuffer(), QStringLiteral("bagsh"));
        type("1");
        QCOMPARE(fieldText(), spelled(QStringLiteral("[E2C1 E26D E2EE E301 E2D6] ")));
        QCOMPARE(caret(), 6);
        // With the dictionary closed there are no next words to offer, so the commit closes the
        // box.
        QTRY_VERIFY(!popupOpen("imeCandidateBox"));
    }

    void candidateBoxContent()
    {
        type("o");
        QTRY_VERIFY(popupOpen("imeCandidateBox"));
        auto *box = popup("imeCandidateBox");
        auto *content = box->property("contentItem").value<QQuickItem *>();
        QCOMPARE(itemsNamed(content, QStringLiteral("imeLatin")).value(0)->property("text").toString(),
                 QStringLiteral("o"));
        const auto cells = itemsNamed(content, QStringLiteral("imeCandidate"));
        const QStringList candidates = m_ime->candidates();
        QVERIFY(candidates.size() > 1);
        // The box shows one page, at most ten cells, however many candidates there are.
        QCOMPARE(cells.size(), qMin<qsizetype>(candidates.size(), 10));
        const auto texts = itemsNamed(content, QStringLiteral("imeCandidateText"));
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells[i]->width(), 30.0);
            // The label's digit is the key that picks the cell, so the tenth reads 0: (9 + 1) %
            // 10.
            QCOMPARE(texts[i]->property("text").toString(),
                     QString::number((i + 1) % 10) + QStringLiteral(". ") + candidates[i]);
            // Comparing with i == 0 checks both sides: the first candidate has the highlight
            // colour and the others do not.
            QCOMPARE(texts[i]->property("color").value<QColor>() == QColor(0x00, 0xA6, 0xA3), i == 0);
        }
        const auto divider = itemsNamed(content, QStringLiteral("imeDivider")).value(0);
        QTRY_COMPARE(divider->width(), 30.0 * cells.size());
        // 200 is also the height that the placement reserves when it decides whether the box fits
        // below the caret.
        QVERIFY(box->property("height").toReal() <= 200);
        // In the window, the box stands right of the caret's column and below the caret.
        const QRectF column = caretColumn();
        QCOMPARE(box->property("x").toReal(), column.right());
        QCOMPARE(box->property("y").toReal(), column.bottom());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!popupOpen("imeCandidateBox"));
        QCOMPARE(fieldText(), QString());
    }

    void ordinaryEditingKeysKeepWorking()
    {
        m_field->setProperty("text", QStringLiteral("abcd"));
        m_field->setProperty("cursorPosition", 0);
        // The text runs downwards in the rotated field, so Down moves the caret forward, from 0 to
        // 1.
        key(Qt::Key_Down);
        QCOMPARE(caret(), 1);
        // Two steps with Shift held extend the selection from 1 to 3, over "bc".
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(m_field->property("selectedText").toString(), QStringLiteral("bc"));
        // Without Shift, Up drops the selection and leaves the caret at its start, 1, instead of
        // moving on from there.
        key(Qt::Key_Up);
        QCOMPARE(m_field->property("selectedText").toString(), QString());
        QCOMPARE(caret(), 1);
        // End puts the caret at 4 and Left brings it to 3, so the horizontal arrows keep working
        // beside the vertical ones.
        key(Qt::Key_End);
        key(Qt::Key_Left);
        QCOMPARE(caret(), 3);

        // Copy and paste go through the shortcuts, not the composition.
        key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_field->property("selectedText").toString(), QStringLiteral("abcd"));
        key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abcd"));
        // Drops the selection made by Ctrl+A; otherwise the paste would replace the text instead
        // of adding to it.
        key(Qt::Key_End);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fieldText(), QStringLiteral("abcdabcd"));
        QVERIFY(m_ime->latinBuffer().isEmpty());

        // The page outlives the single test, so its counters are compared with their value at the
        // start.
        const int before = m_view->rootObject()->property("accepted").toInt();
        key(Qt::Key_Return);
        QCOMPARE(m_view->rootObject()->property("accepted").toInt(), before + 1);
        // With letters composed, Enter types them instead of submitting.
        type("ba");
        key(Qt::Key_Return);
        QCOMPARE(fieldText(), QStringLiteral("abcdabcdba"));
        QCOMPARE(m_view->rootObject()->property("accepted").toInt(), before + 1);
    }

    // A page's Escape shortcut waits while a word is composed.
    void escapeGoesToTheCompositionFirst()
    {
        const int before = m_view->rootObject()->property("escapes").toInt();
        type("ba");
        // A QML Shortcut normally gets its key before the focused item does, so the input has to
        // claim Escape while letters are composed.
        key(Qt::Key_Escape);
        QVERIFY(m_ime->latinBuffer().isEmpty());
        QCOMPARE(m_view->rootObject()->property("escapes").toInt(), before);
        key(Qt::Key_Escape);
        QCOMPARE(m_view->rootObject()->property("escapes").toInt(), before + 1);
    }

    void systemInputMethodCommitsReachTheField()
    {
        // Text from the system's input method arrives as an event of its own rather than as key
        // presses, so it goes straight into the field and leaves the Latin buffer alone.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("xyz"));
        QCoreApplication::sendEvent(m_field, &commit);
        QCOMPARE(fieldText(), QStringLiteral("xyz"));
        QVERIFY(m_ime->latinBuffer().isEmpty());
    }

    void doubleShiftAndFocus()
    {
        // Opened by the focus change in reset(), which runs before each test.
        QTRY_VERIFY(popupOpen("imeHintBox"));
        // In scene coordinates the rotated field is a tall column; the hint box stands at its
        // right edge, level with its top.
        const QRectF field = m_field->mapRectToScene(m_field->boundingRect());
        QCOMPARE(popup("imeHintBox")->property("x").toReal(), field.right());
        QCOMPARE(popup("imeHintBox")->property("y").toReal(), field.top());
        QTRY_VERIFY(popup("imeHintBox")->property("width").toReal() > 100); // long text wraps into columns
        QVERIFY(popup("imeHintBox")->property("height").toReal() <= 200);
        doubleShift();
        QTRY_VERIFY(!popupOpen("imeHintBox"));
        QVERIFY(m_ime->imeOff());
        type("ba");
        QCOMPARE(fieldText(), QStringLiteral("ba"));
        // Waits until the pair before is old enough, then switches the input back on.
        doubleShift();
        QVERIFY(!m_ime->imeOff());

        // Switched off once more so that the focus change below has something to undo.
        doubleShift();
        QVERIFY(m_ime->imeOff());
        m_other->forceActiveFocus();
        QTRY_VERIFY(!popupOpen("imeHintBox"));
        m_field->forceActiveFocus();
        QTRY_VERIFY(popupOpen("imeHintBox"));
        QVERIFY(!m_ime->imeOff());
        // The letter is composed and not typed, which shows that the input really works again
        // after coming back.
        type("b");
        QCOMPARE(fieldText(), QStringLiteral("ba"));
        QCOMPARE(m_ime->latinBuffer(), QStringLiteral("b"));
    }

    // Near the window's right edge the box opens on the left of the text column.
    void nearTheRightEdge()
    {
        // The ImeInput ends at 826 + 40 = 866, which leaves 14 to the window's edge, less than a
        // single 30 wide cell.
        load(826);
        // The 1 commits the first word, and "dund" then composes a second one, whose four
        // candidates make the box 120 wide.
        type("bagsh1dund");
        QCOMPARE(m_ime->pageLabels().size(), 4);
        QTRY_VERIFY(popupOpen("imeCandidateBox"));
        auto *box = popup("imeCandidateBox");
        const QRectF column = caretColumn();
        const qreal boxRight = box->property("x").toReal() + 30 * m_ime->pageLabels().size();
        // Opened on the left, the box ends exactly where the text column begins.
        QCOMPARE(boxRight, column.left());
        // The picture is taken once the window has stopped changing; an empty string is the result
        // expected from the wait.
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        const QImage shot = m_view->grabWindow();
        QVERIFY(shot.save(QStringLiteral(SCREENSHOT_FILE)));
        key(Qt::Key_Escape);
    }
};

// Unlike the tests that run without a GUI, this one shows windows and uses the clipboard, so it
// needs a GUI application object.
QTEST_MAIN(TestImeInputField)
#include "tst_ime_input_field.moc"
