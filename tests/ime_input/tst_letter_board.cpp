/*
 * Shows the letter board in a window of its own and drives it with real mouse clicks, then checks
 * its letter signal and how its buttons look. init() calls newBoard() before each test function
 * and data row, so every check starts from a fresh board with row 28 selected. The helpers find a
 * button by row number, press it in the middle and read which rows are filled. The data rows then
 * fix each button's caption, key and place in a grid filled column by column.
 */
#include "main/app.h"
#include "key_harness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

class TestLetterBoard : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // Belongs to the view's item tree, so it is valid only until the next newBoard() replaces the
    // view.
    QQuickItem *m_board = nullptr;

    void newBoard()
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(m_view->engine());
        component.setData("import QtQuick\nimport Varuno\n"
                          "Item { width: 300; height: 520\n"
                          "  MongolLetterBoard { objectName: 'board'; height: parent.height } }",
                          QUrl());
        // The root is created by hand so that errors in the inline QML can be reported through
        // errorString() before the view takes the item.
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        m_view->setContent(QUrl(), nullptr, root);
        m_view->resize(300, 520);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_board = root->findChild<QQuickItem *>(QStringLiteral("board"));
        QVERIFY(m_board);
    }
    QQuickItem *button(int row) const
    {
        // Buttons are delegates: they hang in the visual tree, not under a QObject parent.
        QList<QQuickItem *> pending{m_board};
        // The search goes breadth first from the board and compares names such as "letter_8"; it
        // returns null if no item has the name.
        const QString name = QStringLiteral("letter_%1").arg(row);
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == name)
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }
    QString kind(int row) const { return button(row)->property("kind").toString(); }
    // Needs a row that exists. The click goes through the window at the button's centre, so it
    // also depends on the button being visible there and not covered.
    void press(int row)
    {
        QQuickItem *b = button(row);
        const QPointF centre = b->mapToScene(QPointF(b->width() / 2, b->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Lists the filled rows from 1 to 28. A row that is neither filled nor outlined is added with
    // a question mark, such as "?5", so an unexpected kind makes the comparison fail and names the
    // row.
    QStringList filled() const
    {
        QStringList rows;
        for (int row = 1; row <= 28; ++row) {
            if (kind(row) == u"filled")
                rows << QString::number(row);
            else if (kind(row) != u"outlined")
                rows << QStringLiteral("?%1").arg(row);
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase() { App::loadFonts(); }
    void init() { newBoard(); }

    void startsOnAllLetters() { QCOMPARE(filled(), QStringList{QStringLiteral("28")}); }

    void pressesReportOnlyChanges()
    {
        QSignalSpy letters(m_board, SIGNAL(letter(QString)));
        press(8);
        QCOMPARE(filled(), QStringList{QStringLiteral("8")});
        // The second press on row 8 must send nothing, which is why "n" occurs once in the
        // expected keys.
        press(8);
        press(28);
        // Rows 27 and 26 share the key "z" but are different buttons, so moving from one to the
        // other counts as a change and "z" is reported twice.
        press(27);
        press(26);
        QCOMPARE(filled(), QStringList{QStringLiteral("26")});
        QStringList keys;
        for (const auto &call : letters)
            keys << call.at(0).toString();
        QCOMPARE(keys, (QStringList{"n", "", "z", "z"}));
    }

    // Every button's caption, key and place: column (left to right) and slot (top down).
    void buttons_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        const char *table[][2] = {
            {"[E264]", "a"},      {"[E270]", "e"},      {"[E279]", "i"},      {"[E28B]", "c"},
            {"[E283]", "v"},      {"[E293]", "o"},      {"[E2A0]", "u"},      {"[E2B1 E268]", "n"},
            {"[E2C1 E26B]", "b"}, {"[E2C8 E26B]", "p"}, {"[E2CE E268]", "h"}, {"[E2E1 E268]", "g"},
            {"[E2F1 E268]", "m"}, {"[E2F7 E268]", "l"}, {"[E2FD E268]", "s"}, {"[E303 E268]", "x"},
            {"[E308 E268]", "t"}, {"[E310 E268]", "d"}, {"[E315 E268]", "q"}, {"[E318 E268]", "j"},
            {"[E31E E268]", "y"}, {"[E322 E268]", "r"}, {"[E329 E268]", "w"}, {"[E32D E26B]", "f"},
            {"[E333 E26B]", "k"}, {"[E342 E268]", "z"}, {"[E33F E268]", "z"}, {"[E2C2 E2AA E2ED E2AC E313 E273]", ""},
        };
        for (int i = 0; i < 28; ++i)
            QTest::addRow("row %d", i + 1)
                << i + 1 << spelled(QString::fromLatin1(table[i][0])) << QString::fromLatin1(table[i][1]);
    }
    void buttons()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QQuickItem *b = button(row);
        QVERIFY(b);
        QCOMPARE(b->property("text").toString(), caption);

        // Seven buttons fill a column before the next begins: row 15 gives column 2 and slot 0,
        // row 28 gives column 3 and slot 6.
        const int column = (row - 1) / 7;
        const int slot = (row - 1) % 7;
        const QPointF at = b->mapToScene(QPointF());
        // The first button of the column, row 1, 8, 15 or 22, is the reference for x: others in
        // the column must match it exactly, and it must lie to the right of the previous column's
        // first button.
        const QPointF columnTop = button(column * 7 + 1)->mapToScene(QPointF());
        QCOMPARE(at.x(), columnTop.x());
        if (column > 0)
            QVERIFY(at.x() > button((column - 1) * 7 + 1)->mapToScene(QPointF()).x());
        if (slot > 0)
            QVERIFY(at.y() > button(row - 1)->mapToScene(QPointF()).y());
        // The scene position can be compared with the board's height because the board sits at the
        // top of the scene.
        QVERIFY(at.y() + b->height() <= m_board->height());

        QSignalSpy letters(m_board, SIGNAL(letter(QString)));
        // Pressing row 28 while it is selected would report nothing, so another row is selected
        // first. The check then reads the last signal, as that extra press has sent one too.
        if (row == 28)
            press(1); // the all-letters button starts selected
        press(row);
        QVERIFY(!letters.isEmpty());
        QCOMPARE(letters.last().at(0).toString(), key);
        QCOMPARE(kind(row), QStringLiteral("filled"));
    }
};

QTEST_MAIN(TestLetterBoard)
#include "tst_letter_board.moc"
