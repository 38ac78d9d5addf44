/*
 * Drives the program's window and checks what leaves it as text: the names given to a screen
 * reader and the strings put on the clipboard. A helper process reads the accessible tree and
 * prints one JSON object per line, which readTree turns into Node values for the tests to search
 * with named. Expected names are worked out by converting the program's own strings, so they
 * follow the string table. The test methods share one window and its services, and openNewSongs
 * brings up the song list for those that need rows.
 */
#include "controller/navigation.h"
#include "controller/new_songs_controller.h"
#include "component/ime_input_state.h"
#include "frame_test_util.h"
#include "menksoft/app_strings.h"
#include "main/pages.h"
#include "service/play_service.h"
#include "menksoft/menksoft_converter.h"
#include "menksoft/menksoft_shaper.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>

using namespace frametest;

namespace {
// One accessible element as the reader printed it. readTree lower-cases the actions, so compare
// them with lower-case words such as "press".
struct Node
{
    QString role;
    QString name;
    QStringList actions;
};
}

// What a screen reader finds in the program's window, read over AT-SPI by a separate
// process, and the copy entries that put names on the clipboard in Unicode.
class TestAccessibility : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;

    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    // Waits for the route stack to stop being busy, so that a following click does not land during
    // a page transition.
    void settle()
    {
        QObject *stack = m_view->rootObject()->findChild<QObject *>(QStringLiteral("routeStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
    }
    NewSongsController *newSongs()
    {
        return qobject_cast<NewSongsController *>(services().controllers()->find<NewSongsController>({}));
    }
    // The waits go from the outside in: the list is visible, the transition is over, the model has
    // more than two rows, and the first row's item exists. The tests index rows 0 and 1, and a
    // filled model alone does not prove that its rows are drawn.
    void openNewSongs()
    {
        QCoro::waitFor(services().pages()->to(VarunoPage::newSong));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("newSongList")), 10000);
        settle();
        QTRY_VERIFY(newSongs()->songs()->rowCount() > 2);
        QTRY_VERIFY(item(QStringLiteral("songItem_") + newSongs()->songs()->at(0).id));
    }
    // The reader runs while this process keeps answering it: the window's accessible tree
    // is served from this event loop.
    QList<Node> readTree(const QString &press = {})
    {
        QProcess reader;
        QStringList args{QStringLiteral(READER), QString::number(QCoreApplication::applicationPid())};
        // The name to press is a further argument, left out for a plain reading.
        if (!press.isEmpty())
            args << press;
        reader.start(QStringLiteral("/usr/bin/python3"), args);
        // QVERIFY returns without a value when it fails, which does not compile in a function that
        // returns a list, so each check sits in its own void lambda. A failed check therefore
        // leaves the lambda, not readTree, and the reading goes on.
        [&] { QVERIFY(reader.waitForStarted()); }();
        // QTRY keeps the event loop turning while it polls; a blocking waitForFinished would leave
        // the reader's questions unanswered.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 60000); }();
        const QByteArray errors = reader.readAllStandardError();
        [&] { QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0, errors.constData()); }();
        QList<Node> nodes;
        // The newline after the last object leaves an empty piece at the end of the split, which
        // is skipped.
        for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            Node n{o.value("role").toString(), o.value("name").toString(), {}};
            for (const auto &a : o.value("actions").toArray())
                n.actions << a.toString().toLower();
            nodes << n;
        }
        return nodes;
    }
    // Returns the first node whose role and name both match exactly, or null. The pointer leads
    // into the list passed in, so keep that list in a variable for as long as the node is used.
    static const Node *named(const QList<Node> &nodes, const QString &role, const QString &name)
    {
        for (const Node &n : nodes)
            if (n.role == role && n.name == name)
                return &n;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        withStandin() = true;
        prepareStores();
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
    }
    void cleanupTestCase() { m_view.reset(); }

    void aScreenReaderFindsTheRailAndTheSongRowsInUnicode()
    {
        openNewSongs();
        const QList<Node> nodes = readTree();
        QVERIFY(nodes.size() > 10);
        // The rail's four destinations, pressable.
        for (const char *key : {"home", "search", "did_download", "me"}) {
            const QString name = MenksoftConverter::toUnicode(Strings::get(QString::fromLatin1(key)));
            // Checks the expected name itself, so that an unconverted string cannot pass by
            // matching an equally unconverted tree.
            QVERIFY(MenksoftShaper::hasUnicodeMongolian(name));
            const Node *n = named(nodes, QStringLiteral("push button"), name);
            QVERIFY2(n, key);
            QVERIFY2(n->actions.contains(QStringLiteral("press")), key);
        }
        // A song row reads as its name and singer.
        const SongBo song = newSongs()->songs()->at(0);
        const QString row = MenksoftConverter::toUnicode(song.name + QStringLiteral(", ") + song.sn);
        QVERIFY2(named(nodes, QStringLiteral("list item"), row), qPrintable(row));
        // Nothing is spoken in presentation code points, every control has a name, and text
        // has words to speak.
        int texts = 0;
        for (const Node &n : nodes) {
            if (n.role == QStringLiteral("push button") || n.role == QStringLiteral("list item")
                || n.role == QStringLiteral("slider"))
                QVERIFY2(MenksoftShaper::hasUnicodeMongolian(n.name), qPrintable(n.role + u' ' + n.name));
            for (QChar c : n.name)
                QVERIFY2(!MenksoftConverter::isMenksoft(c), qPrintable(n.role + u' ' + n.name));
            // The conditional covers the whole && expression, so this adds 1 for a label with
            // Unicode Mongolian and 0 otherwise.
            texts += n.role == QStringLiteral("label") && MenksoftShaper::hasUnicodeMongolian(n.name) ? 1 : 0;
        }
        QVERIFY(texts > 0);
    }

    void aScreenReaderPressesADestination()
    {
        const QString search = MenksoftConverter::toUnicode(Strings::get(QStringLiteral("search")));
        // A non-empty tree shows that the reader ran; the press itself is proved by the search
        // field and the route below.
        QVERIFY(!readTree(search).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("searchField")), 10000);
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/tab/search"));
    }

    void copyingANameGivesUnicodeWithTheMenksoftKept_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("the song menu's entry") << true;
        QTest::newRow("a right click on the row") << false;
    }
    void copyingANameGivesUnicodeWithTheMenksoftKept()
    {
        QFETCH(bool, fromMenu);
        openNewSongs();
        // Both data rows copy the same song, so without this the second could be satisfied by the
        // text the first left behind.
        QGuiApplication::clipboard()->clear();
        const SongBo song = newSongs()->songs()->at(1);
        QQuickItem *row = item(QStringLiteral("songItem_") + song.id);
        QVERIFY(row);
        if (fromMenu) {
            click(m_view.get(), findVisible(row, QStringLiteral("songMenuButton")));
        } else {
            QTest::mouseClick(m_view.get(), Qt::RightButton, Qt::NoModifier, centreOf(row));
        }
        QTRY_VERIFY(item(QStringLiteral("menuEntry_copy")));
        if (fromMenu)
            screenshot(m_view.get(), QStringLiteral("song_menu_copy"));
        click(m_view.get(), item(QStringLiteral("menuEntry_copy")));
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData() && !QGuiApplication::clipboard()->text().isEmpty());
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), MenksoftConverter::toUnicode(song.name));
        QVERIFY(MenksoftShaper::hasUnicodeMongolian(copied->text()));
        // The unconverted name travels beside the plain text under its own MIME type, encoded as
        // UTF-8.
        QCOMPARE(QString::fromUtf8(copied->data(QString::fromLatin1(ImeInputState::menksoftMimeType))), song.name);
        // The click that copied did not play the song.
        QVERIFY(!item(QStringLiteral("menuEntry_copy")));
        QVERIFY(services().play()->currentSongId() != song.id);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
