#include "controller/new_songs_controller.h"
#include "controller/search_controller.h"
#include "controller/singer_controller.h"
#include "controller/singers_controller.h"
#include "controller/navigation.h"
#include "component/ime_input_state.h"
#include "frame_test_util.h"
#include "menksoft/app_strings.h"
#include "main/pages.h"
#include "service/play_service.h"
#include "support/dialog_answerer.h"
#include "util/get_util.h"
#include "menksoft/menksoft_converter.h"
#include "menksoft/menksoft_shaper.h"
#include "util/toast_util.h"

#include <QCoroTask>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QJsonArray>
#include <QSignalSpy>

using namespace frametest;

// The singer screens, new songs and search in the program's window against the stand-in.
class TestSingersSearch : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // Kept as a member because a dialog can open in the middle of a case, where it would otherwise
    // wait for an answer.
    std::unique_ptr<DialogAnswerer> m_dialogs;

    // Gives null while no such item is shown, which is what lets the QTRY macros poll it. Look
    // items up again after a page or list was rebuilt instead of keeping the pointer.
    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    QString current() { return services().router()->currentRoute(); }
    void fault(const QJsonObject &f) { QCOMPARE(fixture().standin().control("faults", f).status, 200); }
    void screenshot(const QString &name) { frametest::screenshot(m_view.get(), name); }
    void settle()
    {
        // Waits for the page stack to stop being busy, so that clicks and screenshots do not land
        // in the middle of a page change.
        QObject *stack = m_view->rootObject()->findChild<QObject *>(QStringLiteral("routeStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
    }
    void backHome()
    {
        // Pops instead of navigating, so it relies on the home tab lying at the bottom of the
        // stack. A case that switched tabs goes back with toTab() instead.
        while (services().router()->depth() > 1)
            services().router()->pop();
        QTRY_COMPARE(current(), QStringLiteral("/tab/home"));
        settle();
    }
    // The requests the stand-in received on a path since the last clear.
    QJsonArray requests(const QString &path)
    {
        // Entries come in order of arrival, so last() is the newest, and the sent body is under
        // "json". An answer without the list reads as an empty array, that is, as no requests.
        return fixture().standin().controlGet(QStringLiteral("requests?path=") + path).value("requests").toArray();
    }
    void clearRequests() { fixture().standin().control("requests/clear"); }
    // The controller is found by its type and tag; the name passed first is ignored and only helps
    // the reader. The tag tells apart controllers of one type, such as those of singers 201 and
    // 221.
    template<typename T>
    T *controller(const char *, const QString &tag = {})
    {
        return services().controllers()->template find<T>(tag);
    }
    SearchController *search() { return controller<SearchController>("SearchController"); }
    void openSearch()
    {
        // toTab() is given the tab's position in the rail, not the enum value, hence the
        // conversion. Calling this while the search tab is already open is fine, as the later
        // search cases do.
        services().navigation()->toTab(railPosition(VarunoTab::search));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("searchField")), 10000);
        settle();
    }
    void type(const char *keys)
    {
        // The keys go to the window and so to whatever item has the focus; the field must be
        // focused first. Unlike setting the text property, this passes through the input method,
        // so Latin letters become candidates.
        for (const char *k = keys; *k; ++k)
            QTest::keyClick(m_view.get(), *k);
    }
    // Shown items whose names start with the prefix.
    int visibleNamed(const QString &prefix)
    {
        int n = 0;
        // A std::function, since the lambda has to call itself. A hidden item ends the walk for
        // its whole subtree. Rows scrolled out of sight still count as long as they exist, because
        // isVisible() knows nothing of the viewport.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (!i->isVisible())
                return;
            if (i->objectName().startsWith(prefix))
                ++n;
            for (QQuickItem *child : i->childItems())
                walk(child);
        };
        walk(m_view->contentItem());
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        withStandin() = true;
        prepareStores();
        // Any dialog (a members-only song asks to buy a membership) is cancelled.
        m_dialogs = std::make_unique<DialogAnswerer>(services().dialogs(), DialogAnswerer::Answer::cancel);
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // An exposed window may still be empty. The home modules mark the point from which the
        // cases can navigate.
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
    }
    // Runs before each case, so a fault that was not used up cannot leak into the next one.
    void init() { fixture().standin().control("faults/clear"); }
    // Destroys the window while the dialog answerer still exists. Left to the destructor, the
    // members would go in reverse order and the answerer would go first.
    void cleanupTestCase() { m_view.reset(); }

    void singersFollowTheLetterBoard()
    {
        // waitFor() runs an event loop until the navigation task ends. That does not promise a
        // drawn list, so the list is waited for separately.
        QCoro::waitFor(services().pages()->to(VarunoPage::singers));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("singerList")), 10000);
        settle();
        auto *singers = controller<SingersController>("SingersController");
        // The full count is the yardstick for the letter filter below: fewer rows after a letter,
        // the same number after the all-letters button.
        const int all = singers->singers()->rowCount();
        QVERIFY(all >= 12);
        // A singer without a description carries the caption "singer".
        QQuickItem *ider = item(QStringLiteral("singerRow_203"));
        QVERIFY(ider);
        QCOMPARE(ider->property("subtitle").toString(), Strings::get(QStringLiteral("singer")));
        screenshot(QStringLiteral("singers"));

        clearRequests();
        // "w": nobody's name starts with it; the board stays usable.
        click(m_view.get(), item(QStringLiteral("letter_23")));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("loadStateEmpty")), 20000);
        // The empty view alone could also come from a wrong filter, so the sent text is checked
        // too. Button 23 stands for "w", the 23rd letter of the Latin alphabet.
        QCOMPARE(requests(QStringLiteral("/psinger/getlist"))
                     .last()
                     .toObject()
                     .value("json")
                     .toObject()
                     .value("str")
                     .toString(),
                 QStringLiteral("w"));
        QVERIFY(item(QStringLiteral("letterBoard")));
        click(m_view.get(), item(QStringLiteral("letter_1")));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("singerList")), 20000);
        // Both bounds matter: zero rows would mean the filter found nobody, and the full count
        // would mean it was not applied.
        QVERIFY(singers->singers()->rowCount() > 0 && singers->singers()->rowCount() < all);
        // The all-letters button lists everyone again.
        click(m_view.get(), item(QStringLiteral("letter_28")));
        QTRY_COMPARE_WITH_TIMEOUT(singers->singers()->rowCount(), all, 20000);
        // The list was filtered and refilled since the row was first looked up, so it is found
        // again by name before the click.
        QTRY_VERIFY(item(QStringLiteral("singerRow_203")));
        click(m_view.get(), item(QStringLiteral("singerRow_203")));
        QTRY_COMPARE(current(), QStringLiteral("/singer"));
        QCOMPARE(services().router()->currentParams().value("id").toString(), QStringLiteral("203"));
        backHome();
    }

    void aSingerPlaysFromTheClickedSong()
    {
        QCoro::waitFor(services().pages()->to(VarunoPage::singer, {{QStringLiteral("id"), QStringLiteral("201")}}));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("singerHeader")), 10000);
        settle();
        // The tag is the singer's id, the same text that was passed as the page's parameter.
        auto *singer = controller<SingerController>("SingerController", QStringLiteral("201"));
        QTRY_VERIFY_WITH_TIMEOUT(singer->songs()->rowCount() > 2, 20000);
        QVERIFY(item(QStringLiteral("singerResume")));
        // A song anyone may hear, after the first.
        QString second;
        // Starts at 1 because the first song would play even if the clicked position were ignored.
        // If each later song is members-only, the id stays empty and the lookup of the row below
        // fails the case.
        for (int i = 1; i < singer->songs()->rowCount() && second.isEmpty(); ++i) {
            if (!singer->songs()->at(i).isVip())
                second = singer->songs()->at(i).id;
        }
        QTRY_VERIFY(item(QStringLiteral("songItem_") + second));
        QQuickItem *row = item(QStringLiteral("songItem_") + second);
        // Rows of one singer's page need neither picture nor singer line.
        QCOMPARE(row->property("subtitle").toString(), QString());
        screenshot(QStringLiteral("singer"));
        click(m_view.get(), row);
        QTRY_COMPARE_WITH_TIMEOUT(services().play()->currentSongId(), second, 20000);
        // The click queues the singer's whole list and starts it at the clicked song, rather than
        // queueing that song alone.
        QCOMPARE(services().play()->queue().size(), singer->songs()->rowCount());

        // A second singer above the first keeps its own controller; one without songs or
        // description shows its header alone.
        QCoro::waitFor(services().pages()->to(VarunoPage::singer, {{QStringLiteral("id"), QStringLiteral("221")}}));
        auto *lone = controller<SingerController>("SingerController", QStringLiteral("221"));
        QVERIFY(lone && lone != singer);
        // The status is awaited before the rows are counted, since a list that has not loaded yet
        // has zero rows as well.
        QTRY_COMPARE_WITH_TIMEOUT(int(lone->status()), int(LoadStatus::success), 10000);
        QCOMPARE(lone->songs()->rowCount(), 0);
        settle();
        QTRY_VERIFY(item(QStringLiteral("singerHeader")));
        // Loading singer 221 must not have emptied or replaced the songs of singer 201, whose page
        // lies below.
        QCOMPARE(singer->songs()->rowCount() > 2, true);
        backHome();
    }

    void aNewSongReplacesTheQueue()
    {
        QCoro::waitFor(services().pages()->to(VarunoPage::newSong));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("newSongList")), 10000);
        settle();
        auto *newSongs = controller<NewSongsController>("NewSongsController");
        QTRY_VERIFY_WITH_TIMEOUT(newSongs->songs()->rowCount() > 3, 20000);
        const QString third = newSongs->songs()->at(2).id;
        screenshot(QStringLiteral("new_songs"));
        click(m_view.get(), item(QStringLiteral("songItem_") + third));
        QTRY_COMPARE_WITH_TIMEOUT(services().play()->currentSongId(), third, 20000);
        // Equal sizes show that the earlier queue was replaced; songs added to a queue that was
        // not empty would make it longer.
        QCOMPARE(services().play()->queue().size(), newSongs->songs()->rowCount());
        // The third song is also third in the queue, so the order of the list is kept and playing
        // starts in its middle.
        QCOMPARE(services().play()->queue().at(2).id, third);
        QQuickItem *row = item(QStringLiteral("songItem_") + third);
        QTRY_VERIFY(row->property("selected").toBool());
        // The search is limited to this row, which must offer no menu button.
        QVERIFY(!findVisible(row, QStringLiteral("songMenuButton")));
        backHome();
    }

    void typedQueriesSearchAndCollapse()
    {
        openSearch();
        QQuickItem *field = item(QStringLiteral("searchField"));
        QTRY_VERIFY(field->hasActiveFocus()); // typing can start at once
        QVERIFY(item(QStringLiteral("loadStateEmpty")));
        clearRequests();
        // The description word of most singers, typed in Latin and picked from the candidates.
        type("dagoqi");
        // The digit picks the first candidate, which puts Menksoft text into the field in place of
        // the typed Latin.
        type("1");
        const QString query = field->property("text").toString();
        QVERIFY(!query.isEmpty());
        // The bounds are those of the Menksoft codes. Raw Latin letters, such as "d" at 0x64,
        // would fall far below them.
        QVERIFY(query.at(0).unicode() >= 0xE234 && query.at(0).unicode() <= 0xE34F);
        QVERIFY(requests(QStringLiteral("/pcsong/search")).isEmpty()); // typing alone does not search
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(int(search()->status()), int(LoadStatus::success), 10000);
        const QJsonArray sent = requests(QStringLiteral("/pcsong/search"));
        // One press of Return sends one request, and the text goes out exactly as the field shows
        // it.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().toObject().value("json").toObject().value("str").toString(), query);

        // The row checks need more than five singers, or a collapsed section could not be told
        // from an open one.
        QVERIFY(search()->singers()->rowCount() >= 12);
        QVERIFY(search()->songs()->rowCount() > 5);
        QTRY_VERIFY(item(QStringLiteral("singerHeading")));
        QVERIFY(item(QStringLiteral("songHeading")));
        // The collapsed section draws five rows although the controller holds all the singers
        // found; the limit is in the view, not in the model.
        QTRY_COMPARE(visibleNamed(QStringLiteral("singerRow_")), 5);
        QQuickItem *link = item(QStringLiteral("singersCollapse"));
        QVERIFY(link);
        screenshot(QStringLiteral("search"));
        click(m_view.get(), link);
        // The flag changes within the click, while the rows are created later and are therefore
        // polled.
        QVERIFY(!search()->singersCollapsed());
        QTRY_COMPARE(visibleNamed(QStringLiteral("singerRow_")), search()->singers()->rowCount());
        // The two sections collapse independently: opening the singers leaves the songs as they
        // were.
        QVERIFY(search()->songsCollapsed());
        // The button searches again and collapses both sections.
        click(m_view.get(), item(QStringLiteral("searchButton")));
        // The log was cleared before the first search, so the second request makes two. It is
        // awaited before the status, which still reads success from the first search and would
        // pass at once.
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("/pcsong/search")).size(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(int(search()->status()), int(LoadStatus::success), 20000);
        QVERIFY(search()->singersCollapsed());
        QTRY_COMPARE(visibleNamed(QStringLiteral("singerRow_")), 5);

        // A song entry plays at once.
        const QString first = search()->songs()->at(0).id;
        click(m_view.get(), item(QStringLiteral("searchSong_") + first));
        QTRY_COMPARE_WITH_TIMEOUT(services().play()->currentSongId(), first, 20000);

        // Leaving the tab and coming back finds the query, the results and the flags.
        click(m_view.get(), item(QStringLiteral("singersCollapse")));
        services().navigation()->toTab(railPosition(VarunoTab::home));
        QTRY_COMPARE(current(), QStringLiteral("/tab/home"));
        settle();
        openSearch();
        QCOMPARE(item(QStringLiteral("searchField"))->property("text").toString(), query);
        // Read once without waiting: the results must still be there, not be loaded anew.
        QCOMPARE(int(search()->status()), int(LoadStatus::success));
        QVERIFY(!search()->singersCollapsed());
        QTRY_COMPARE(visibleNamed(QStringLiteral("singerRow_")), search()->singers()->rowCount());
    }

    // Standard Unicode Mongolian pasted from elsewhere is written in Menksoft as it arrives,
    // and that is what the service is asked for.
    void pastedUnicodeMongolianSearchesInMenksoft()
    {
        openSearch();
        QQuickItem *field = item(QStringLiteral("searchField"));
        QTRY_VERIFY(field->hasActiveFocus());
        // The field may still hold the query of an earlier case, which would mix with the paste
        // and satisfy the check for text below.
        field->setProperty("text", QString());
        clearRequests();
        // "dagoqi" and "sonos" as a web page writes them.
        const QString unicode = QStringLiteral("\u1833\u1820\u182D\u1824\u1834\u1822 \u1830\u1823\u1828\u1823\u1830");
        QGuiApplication::clipboard()->setText(unicode);
        // Pasting by key goes through the field's own paste handling, where the conversion takes
        // place.
        QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(!field->property("text").toString().isEmpty());
        const QString query = field->property("text").toString();
        QCOMPARE(query, MenksoftShaper::fromUnicode(unicode));
        // No character of the Unicode Mongolian block may be left over; only Menksoft codes and
        // the space between the two words are allowed.
        for (QChar c : query)
            QVERIFY2(c == u' ' || MenksoftConverter::isMenksoft(c), qPrintable(query));
        // The converted text may differ in length from the pasted one, so the cursor must be
        // placed by the new length to stand at the end.
        QCOMPARE(field->property("cursorPosition").toInt(), query.size());
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("/pcsong/search")).size(), 1, 10000);
        QCOMPARE(requests(QStringLiteral("/pcsong/search"))
                     .first()
                     .toObject()
                     .value("json")
                     .toObject()
                     .value("str")
                     .toString(),
                 query);

        // Copied out, it is Unicode for other programs and comes back exactly when pasted in.
        QVERIFY(QMetaObject::invokeMethod(field, "selectAll"));
        QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
        // The clipboard owns this object, and it may go away when the clipboard changes, so it is
        // read in full before the next paste.
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), MenksoftConverter::toUnicode(query));
        QVERIFY(MenksoftShaper::hasUnicodeMongolian(copied->text()));
        // The exact codes travel beside the plain text in a format of their own, as UTF-8. Pasting
        // back uses no guesswork about which form each letter had.
        QCOMPARE(QString::fromUtf8(copied->data(QString::fromLatin1(ImeInputState::menksoftMimeType))), query);
        // Emptied first, so that the comparison below can only succeed through the paste.
        field->setProperty("text", QString());
        QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(field->property("text").toString(), query);
        field->setProperty("text", QString());
    }

    void queriesThatSendNothingOrFindNothing()
    {
        openSearch();
        clearRequests();
        // Empty: the empty view, nothing sent.
        search()->setQuery(QString());
        // Called on the controller directly, past the field and its input method, so the checks
        // are those of search() itself.
        QCoro::waitFor(search()->search());
        QCOMPARE(int(search()->status()), int(LoadStatus::empty));
        QTRY_VERIFY(item(QStringLiteral("loadStateEmpty")));
        QVERIFY(requests(QStringLiteral("/pcsong/search")).isEmpty());
        // Spaces are sent as they are; they match nothing.
        search()->setQuery(QStringLiteral("   "));
        QCoro::waitFor(search()->search());
        // The same status as for an empty query, reached another way: here a request was sent and
        // nothing was found.
        QCOMPARE(int(search()->status()), int(LoadStatus::empty));
        QCOMPARE(requests(QStringLiteral("/pcsong/search"))
                     .last()
                     .toObject()
                     .value("json")
                     .toObject()
                     .value("str")
                     .toString(),
                 QStringLiteral("   "));
        // What the service cannot match is refused with a notice and not sent.
        QSignalSpy toasts(services().toasts(), &ToastUtil::toastRequested);
        // Counts are compared from here on, as the query of spaces above is already in the log.
        const qsizetype sentBefore = requests(QStringLiteral("/pcsong/search")).size();
        for (const QString &bad :
             {QStringLiteral("\U0001F600"), QStringLiteral("a\u0007b"), QString(100000, u'\uE264')}) {
            search()->setQuery(bad);
            QCoro::waitFor(search()->search());
        }
        // One notice for each refused query: a character beyond the 16-bit range, a control
        // character between letters, and a text over the length limit.
        QCOMPARE(toasts.size(), 3);
        QCOMPARE(requests(QStringLiteral("/pcsong/search")).size(), sentBefore);
        // The field itself cuts a paste of any length.
        QQuickItem *field = item(QStringLiteral("searchField"));
        // The length is limited twice: the field cuts what is put into it, while the controller
        // refuses a query that is too long.
        field->setProperty("text", QString(100000, u'\uE264'));
        QCOMPARE(field->property("text").toString().size(), SearchController::maxQueryLength);
        // A failure shows the error view.
        fault({{"path", "/pcsong/search"}, {"status", 500}, {"times", 1}});
        search()->setQuery(QStringLiteral("abc"));
        QCoro::waitFor(search()->search());
        QCOMPARE(int(search()->status()), int(LoadStatus::error));
        QTRY_VERIFY(item(QStringLiteral("loadStateError")));
    }

    // A slow answer to an older search never replaces the newer search's results.
    void onlyTheNewestSearchShows()
    {
        openSearch();
        // Only the first request is held back, for 1.5 seconds; the second is answered without
        // that delay and so overtakes it.
        fault({{"path", "/pcsong/search"}, {"delayMs", 1500}, {"times", 1}});
        const qsizetype sentBefore = requests(QStringLiteral("/pcsong/search")).size();
        search()->setQuery(QStringLiteral("   "));
        // The task starts at once and is kept instead of awaited, so that a second search can
        // begin while this one is under way.
        auto older = search()->search();
        // The older search reaches the service first and is the one held back.
        QTRY_VERIFY_WITH_TIMEOUT(requests(QStringLiteral("/pcsong/search")).size() > sentBefore, 20000);
        // The newer query: a word of most singers' descriptions.
        const QString word = fixture()
                                 .standin()
                                 .api("/psinger/getlist", {{"str", ""}})
                                 .json.value("list")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value("resume")
                                 .toString()
                                 .split(u' ')
                                 .last();
        search()->setQuery(word);
        QCoro::waitFor(search()->search());
        QCOMPARE(int(search()->status()), int(LoadStatus::success));
        // Noted before the older search is awaited. That one asked for spaces, which match
        // nothing, so if its answer won, the status would turn to empty and the rows would vanish.
        const int singers = search()->singers()->rowCount();
        QVERIFY(singers > 0);
        // A task can only be moved, not copied. Waiting for it makes sure the late answer has been
        // dealt with before the results are compared again.
        QCoro::waitFor(std::move(older));
        QCOMPARE(int(search()->status()), int(LoadStatus::success));
        QCOMPARE(search()->singers()->rowCount(), singers);
        QCOMPARE(search()->query(), word);
    }
};

QTEST_MAIN(TestSingersSearch)
#include "tst_singers_search.moc"
