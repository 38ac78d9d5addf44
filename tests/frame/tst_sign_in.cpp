#include "api/album_provider.h"
#include "api/providers.h"
#include "controller/login_controller.h"
#include "controller/me_controller.h"
#include "controller/vip_buy_list_controller.h"
#include "controller/vip_song_controller.h"
#include "service/play_service.h"
#include "controller/navigation.h"
#include "frame_test_util.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "main/pages.h"
#include "support/dialog_answerer.h"
#include "util/get_util.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>

using namespace frametest;

// The QR sign-in dialog on the program's window against the stand-in's sign-in socket, with
// the stand-in playing the phone.
class TestSignIn : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;

    // Null means absent or not visible, and the tests use it both ways: to wait for an item to
    // appear and, negated, for it to go.
    QQuickItem *item(const QString &name) { return findVisible(m_view->contentItem(), name); }
    // Asks the dialog anew on each call, so no test keeps a controller pointer across a close and
    // reopen.
    LoginController *login() { return services().loginDialog()->controller(); }
    QString openCode()
    {
        const QJsonArray
            sessions = fixture().standin().controlGet(QStringLiteral("sign-in")).value("sessions").toArray();
        return sessions.isEmpty() ? QString() : sessions.last().toObject().value("code").toString();
    }
    void screenshot(const QString &name) { frametest::screenshot(m_view.get(), name); }
    // Scene coordinates, so that items with different parents can be compared with each other.
    static QRectF sceneRect(QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); }
    // What the QR code on screen reads.
    QString shownCode()
    {
        QQuickItem *code = item(QStringLiteral("loginQrCode"));
        // An empty answer here lets callers poll: QTRY_COMPARE calls the function again, and each
        // call grabs the window afresh.
        if (!code)
            return {};
        const QString file = QDir(QStringLiteral(SCREENSHOT_DIR)).filePath(QStringLiteral("login_code.png"));
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        const QRectF area = code->mapRectToScene(code->boundingRect());
        // Cuts the code out of the window's picture and brings it to 720 x 720, whatever its size
        // on screen, before the reader gets it.
        if (!m_view->grabWindow().copy(area.toRect()).scaled(720, 720).save(file))
            return {};
        QProcess zbar;
        // With --raw the reader prints the bare content without the symbol type in front, and the
        // trim below drops the line end. If it finds no code, the result is empty and the caller
        // polls on.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        zbar.waitForFinished(10000);
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }
    void openDialog()
    {
        // The dialog may still be open from an earlier test or data row, so show is called only
        // when it is not.
        if (!services().loginDialog()->shown())
            services().loginDialog()->show();
        QTRY_VERIFY(item(QStringLiteral("loginDialog")));
        // The item can be on screen before the login has loaded; tests that feed frames by hand
        // start from a finished load. The enums are cast to int so that a mismatch prints as
        // numbers.
        QTRY_COMPARE_WITH_TIMEOUT(int(login()->status()), int(LoadStatus::success), 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        withStandin() = true;
        prepareStores();
        // The tests start with nobody signed in; the first one needs that, as it expects the
        // personal tab to ask for a sign-in.
        signOutQuietly();
        m_view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("homeModules")), 10000);
    }
    void cleanupTestCase()
    {
        // Closed while the window that shows it still exists.
        services().loginDialog()->close();
        m_view.reset();
    }

    void thePersonalTabAsksAndTheCodeIsTheServers()
    {
        services().navigation()->toTab(railPosition(VarunoTab::me));
        // shown is the service's own state; the next line waits for the dialog to be visible in
        // the window as well.
        QTRY_VERIFY(services().loginDialog()->shown());
        QTRY_VERIFY(item(QStringLiteral("loginDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("loginQrCode")), 10000);
        // Stage 0 goes with the QR code on screen, stage 1 with the avatar of the user who scanned
        // it.
        QCOMPARE(login()->stage(), 0);
        const QString code = openCode();
        QVERIFY(code.startsWith(QStringLiteral("VRN-")));
        QCOMPARE(login()->value().toString(), code);
        QTRY_COMPARE_WITH_TIMEOUT(shownCode(), code, 20000);
        screenshot(QStringLiteral("sign_in_code"));

        // Unticking the agreement hides the code; ticking shows it again.
        login()->setAgreed(false);
        QTRY_VERIFY(!item(QStringLiteral("loginQrCode")));
        login()->setAgreed(true);
        QTRY_VERIFY(item(QStringLiteral("loginQrCode")));

        // Scanned: the user's avatar.
        QVERIFY(
            fixture().standin().control("sign-in/scan", {{"code", code}, {"userid", "7"}}).json.value("ok").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(login()->stage(), 1, 20000);
        QTRY_VERIFY(item(QStringLiteral("loginAvatar")));
        QVERIFY(!item(QStringLiteral("loginQrCode")));
        screenshot(QStringLiteral("sign_in_avatar"));
        // A new code returns to the QR code.
        login()->handleFrame(QStringLiteral("{\"type\":0,\"content\":\"VRN-NEW\"}"));
        // handleFrame works before it returns, so the stage is compared at once; only the
        // repainted code on the next line needs polling.
        QCOMPARE(login()->stage(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(shownCode(), QStringLiteral("VRN-NEW"), 20000);
        QVERIFY(
            fixture().standin().control("sign-in/scan", {{"code", code}, {"userid", "7"}}).json.value("ok").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(login()->stage(), 1, 20000);

        // Confirmed: signed in, the token in the credential store only, the dialog closed and
        // the personal tab opens.
        QVERIFY(fixture().standin().control("sign-in/confirm", {{"code", code}}).json.value("ok").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!services().loginDialog()->shown(), 20000);
        QCOMPARE(services().user()->userId(), QStringLiteral("7"));
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/tab/me"));
        // Exactly one stored value, so the one read next has to be the token.
        QCOMPARE(fixture().credentials()->values.size(), 1);
        const QString token = fixture().credentials()->values.cbegin().value();
        // The search below means something only for a token of some length: an empty one would be
        // found in every file, and a very short one could turn up by chance.
        QVERIFY(token.size() > 8);
        // Nowhere on disk: no file of this home holds it.
        QDirIterator files(fixture().path(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // Each file is read whole into memory, which is why the search is limited to files
            // under 50 MiB (52,428,800 bytes).
            if (file.size() < 50 * 1024 * 1024 && file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains(token.toUtf8()), qPrintable(file.fileName()));
        }
        // Signs out and leaves the personal page, so the next test starts without a user.
        signOutQuietly();
        services().router()->pop();
    }

    void aBrokenConnectionOffersARefresh()
    {
        // Nobody listens on this port.
        QTcpServer closed;
        // Listening without a port number makes the system pick a free one. Once the server is
        // closed again, a connection to that port is refused quickly instead of running into a
        // timeout.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // Kept to be put back below; the variable belongs to the whole process, so later tests
        // would otherwise dial the closed port.
        const QByteArray real = qgetenv("VARUNO_LOGIN_SOCKET_URL");
        qputenv("VARUNO_LOGIN_SOCKET_URL", QStringLiteral("ws://127.0.0.1:%1").arg(port).toUtf8());
        // Setting the variable is not enough by itself: the configuration has to read the
        // environment again before the dialog connects.
        services().config()->reload();
        services().loginDialog()->show();
        QTRY_VERIFY(services().loginDialog()->shown());
        QTRY_COMPARE_WITH_TIMEOUT(int(login()->status()), int(LoadStatus::error), 10000);
        QTRY_VERIFY(item(QStringLiteral("loginRefresh")));
        // No reconnection by itself (nothing to wait for: the point is that none comes).
        QTest::qWait(500);
        QCOMPARE(int(login()->status()), int(LoadStatus::error));
        qputenv("VARUNO_LOGIN_SOCKET_URL", real);
        services().config()->reload();
        // The address is right again by now, and the click on the refresh, not a reopened dialog,
        // has to bring the code back.
        click(m_view.get(), item(QStringLiteral("loginRefresh")));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("loginQrCode")), 10000);
        services().loginDialog()->close();
        QTRY_VERIFY(!item(QStringLiteral("loginDialog")));
    }

    // Each row is one frame together with the state of the agreement box. The frames fail in one
    // respect each, such as the syntax, the type, the content or the missing agreement.
    void hostileFramesSignNobodyIn_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("not JSON") << "{{{" << true;
        QTest::newRow("an array") << "[0, \"x\"]" << true;
        // Here the type is the text 2, not the number; a lenient conversion would make a
        // confirmation of it.
        QTest::newRow("type as text") << "{\"type\":\"2\",\"content\":\"tok\"}" << true;
        // Cut down to a whole number, 2.5 would become 2, the type of a confirmation.
        QTest::newRow("type with a fraction") << "{\"type\":2.5,\"content\":\"tok\"}" << true;
        QTest::newRow("type out of range") << "{\"type\":99,\"content\":\"tok\"}" << true;
        QTest::newRow("no content") << "{\"type\":0}" << true;
        QTest::newRow("code not text") << "{\"type\":0,\"content\":{\"a\":1}}" << true;
        QTest::newRow("user not an object") << "{\"type\":1,\"content\":\"me\"}" << true;
        QTest::newRow("user of wrong types")
            << "{\"type\":1,\"content\":{\"id\":[1],\"name\":2,\"photos\":{}}}" << true;
        QTest::newRow("token empty") << "{\"type\":2,\"content\":\"\"}" << true;
        QTest::newRow("token not text") << "{\"type\":2,\"content\":12345}" << true;
        // A well-formed confirmation whose token is 100,000 characters long, so its length is the
        // only thing wrong with it.
        QTest::newRow("token huge") << QStringLiteral("{\"type\":2,\"content\":\"%1\"}").arg(QString(100000, u'x'))
                                    << true;
        // The doubled backslash leaves the escape to the JSON parser: the frame itself holds no
        // NUL, only the parsed token does. The line break in the next row works the same way.
        QTest::newRow("token with NUL") << "{\"type\":2,\"content\":\"tok\\u0000en\"}" << true;
        QTest::newRow("token with a line break") << "{\"type\":2,\"content\":\"tok\\nen\"}" << true;
        // The frame is a proper confirmation, so the unticked agreement is the only reason to turn
        // it down.
        QTest::newRow("agreement not ticked") << "{\"type\":2,\"content\":\"a-good-token\"}" << false;
    }
    void hostileFramesSignNobodyIn()
    {
        QFETCH(QString, frame);
        QFETCH(bool, agreed);
        openDialog();
        login()->setAgreed(agreed);
        // A scanning user first, so only the frame itself can make the difference.
        login()->handleFrame(QStringLiteral(
            "{\"type\":1,\"content\":{\"id\":\"9\",\"name\":\"n\",\"photos\":\"http://127.0.0.1/a.png\"}}"));
        QCOMPARE(login()->stage(), 1);
        // For type 1 the value is what the scanning user's frame left there; a frame that is
        // refused must not replace it.
        const QVariant before = login()->value();
        login()->handleFrame(frame);
        // Still 1, so a refused frame neither goes back to the QR code nor moves the sign-in on.
        QCOMPARE(login()->stage(), 1);
        QCOMPARE(login()->value(), before);
        QVERIFY(!services().user()->isLogin());
        QVERIFY(services().loginDialog()->shown());
        // The dialog stays open for the next row or test, so the box is not left unticked by the
        // last row.
        login()->setAgreed(true);
    }

    void aConfirmationBeforeAnyScanSignsNobodyIn()
    {
        // The rows before leave the dialog open with a user already scanned. Closing and reopening
        // it gives a login without a scan, which is the case meant here.
        services().loginDialog()->close();
        openDialog();
        login()->handleFrame(QStringLiteral("{\"type\":2,\"content\":\"token-without-user\"}"));
        // Nothing to wait for: the point is that no sign-in follows.
        QTest::qWait(100);
        QVERIFY(!services().user()->isLogin());
        QVERIFY(services().loginDialog()->shown());
        // A flood of frames is taken one by one and leaves the dialog working.
        for (int i = 0; i < 5000; ++i)
            login()->handleFrame(QStringLiteral("{\"type\":0,\"content\":\"VRN-%1\"}").arg(i));
        // The loop counts from 0 to 4999, so the last code shows that the frames were taken in
        // order up to the end.
        QCOMPARE(login()->value().toString(), QStringLiteral("VRN-4999"));
        services().loginDialog()->close();
    }

    void thePersonalPageShowsTheUserAndEditsItsGroups()
    {
        // Every confirmation is answered yes.
        DialogAnswerer answerer(services().dialogs(), DialogAnswerer::Answer::confirm);
        fixture().signIn(services(), QStringLiteral("7")); // a member
        auto *albums = services().api()->album();
        // The service returns the new album's id, by which the row is found, deleted and looked
        // for again below.
        const std::optional<QString> mine = QCoro::waitFor(albums->addAlbum(QStringLiteral("mine")));
        QVERIFY(mine && !mine->isEmpty());
        QVERIFY(QCoro::waitFor(albums->favorite(QStringLiteral("105"))));
        // A download count long enough that standing upright and lying flat differ plainly.
        QCOMPARE(fixture()
                     .standin()
                     .control("membership",
                              {{"userid", "7"}, {"vip", 1}, {"membertime", "2026-12-31"}, {"songcount", "12000"}})
                     .status,
                 200);
        // The album, the favourite and the membership are set up before the page opens, so its
        // load finds them.
        QCoro::waitFor(services().pages()->to(VarunoPage::tabMe));
        auto *me = qobject_cast<MeController *>(services().controllers()->find<MeController>());
        QVERIFY(me);
        QCoro::waitFor(me->load());
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("meUser")), 10000);
        QVERIFY(item(QStringLiteral("meMemberTime")) && item(QStringLiteral("meSongCount")));
        QCOMPARE(item(QStringLiteral("meBuy"))->property("text").toString(), Strings::get(QStringLiteral("add_vip")));
        screenshot(QStringLiteral("me_member"));
        // At the window's first size the membership lines stand whole.
        QCOMPARE(m_view->size(), QSize(App::windowWidth, App::windowHeight));
        // A truncated text still counts as visible, so finding the item would not show that its
        // words are cut off.
        for (const char *line : {"meMemberTimeLabel", "meMemberTimeValue"}) {
            QQuickItem *text = item(QString::fromLatin1(line));
            QVERIFY2(text, line);
            QVERIFY2(!text->property("truncated").toBool(), line);
        }
        // The download count stands upright in its column like the lines beside it, in blue,
        // and leads to the purchases.
        QQuickItem *count = item(QStringLiteral("meSongCountLink"));
        QVERIFY(count);
        QCOMPARE(count->property("text").toString(), QStringLiteral("12000"));
        // Five digits set upright make a tall, narrow item: 20 wide and 60 high passes, since 60
        // is more than 30, while 60 wide and 20 high fails.
        QVERIFY2(count->height() > 1.5 * count->width(),
                 qPrintable(QStringLiteral("%1 x %2").arg(count->width()).arg(count->height())));
        QCOMPARE(count->property("color").value<QColor>(), QColor(0x1E, 0x88, 0xE5));
        click(m_view.get(), count);
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/vip/buy/list"));
        services().router()->pop();
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/tab/me"));
        // The pop brings the page back in steps, so both the route and its content are waited for
        // before the entries are used.
        QTRY_VERIFY(item(QStringLiteral("meUser")));

        // One created album and one favourite: each goes from its own group only.
        const auto rowOf = [me](int type, const QString &id) {
            for (int r = 0; r < me->entries()->rowCount(); ++r) {
                const MeEntry e = me->entries()->at(r);
                if (!e.heading && e.groupType == type && (id.isEmpty() || e.album.id == id))
                    return r;
            }
            return -1;
        };
        const QString createdId = *mine;
        const int created = rowOf(0, createdId);
        QVERIFY(created >= 0);
        // Counted before anything is deleted, to be compared with the count once both albums are
        // gone.
        const int headings = [me] {
            int n = 0;
            for (int r = 0; r < me->entries()->rowCount(); ++r)
                n += me->entries()->at(r).heading ? 1 : 0;
            return n;
        }();
        // The second argument is the group the album is removed from, the same number rowOf takes.
        QCoro::waitFor(me->deleteAlbumIfNeed(me->entries()->at(created).album, 0));
        QCOMPARE(rowOf(0, createdId), -1);
        QVERIFY(rowOf(1, QStringLiteral("105")) >= 0);
        // The row is looked up again because the first deletion may have moved the rows below it.
        QCoro::waitFor(me->deleteAlbumIfNeed(me->entries()->at(rowOf(1, QStringLiteral("105"))).album, 1));
        QCOMPARE(rowOf(1, QStringLiteral("105")), -1);
        int after = 0;
        for (int r = 0; r < me->entries()->rowCount(); ++r)
            after += me->entries()->at(r).heading ? 1 : 0;
        QCOMPARE(after, headings); // an emptied group keeps its heading
        // Asks the service for its list again: a row gone from the page's model alone would not
        // prove that the album was deleted there.
        const auto again = QCoro::waitFor(albums->createdAlbum());
        QVERIFY(again);
        for (const AlbumBo &a : *again)
            QVERIFY(a.id != createdId);

        // A non-member: no membership lines, "buy_vip".
        fixture().signIn(services(), QStringLiteral("8"));
        // The controller is the one from the member's visit, so it has to load again to show the
        // new user.
        QCoro::waitFor(me->load());
        QTRY_VERIFY(item(QStringLiteral("meUser")));
        QVERIFY(!item(QStringLiteral("meMemberTime")) && !item(QStringLiteral("meSongCount")));
        QCOMPARE(item(QStringLiteral("meBuy"))->property("text").toString(), Strings::get(QStringLiteral("buy_vip")));

        // Signing out goes home and forgets the token.
        me->logout();
        // logout is not waited for, so the route, the user and the credential store are each
        // polled until they have changed.
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/tab/home"));
        QTRY_VERIFY(!services().user()->isLogin());
        QTRY_VERIFY(fixture().credentials()->values.isEmpty());
    }

    void purchasesLeadToTheirPackagesSongs()
    {
        fixture().signIn(services(), QStringLiteral("7")); // a member with two purchases, the last in force
        QCoro::waitFor(services().pages()->to(VarunoPage::vipBuyList));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("vipRecords")), 10000);
        auto *list = qobject_cast<VipBuyListController *>(services().controllers()->find<VipBuyListController>());
        // Two records at least, so that the comparison below sees one in force as well as one that
        // is not.
        QVERIFY(list && list->records()->rowCount() >= 2);
        int current = 0;
        for (int r = 0; r < list->records()->rowCount(); ++r) {
            QQuickItem *row = item(QStringLiteral("vipRecord_") + list->records()->at(r).id);
            QVERIFY(row);
            // The row's highlight has to agree with the record, for the records not in force as
            // well as for the one that is.
            QCOMPARE(row->property("selected").toBool(), list->records()->at(r).current());
            current += list->records()->at(r).current() ? 1 : 0;
        }
        // The loop alone would also pass with no record in force or with several.
        QCOMPARE(current, 1);
        screenshot(QStringLiteral("vip_buy_list"));
        const QString package = list->records()->at(0).id;
        click(m_view.get(), item(QStringLiteral("vipRecord_") + package));
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/vip/song"));
        // Looked up with the package id, the same id the clicked row was named after.
        auto *songs = qobject_cast<VipSongController *>(services().controllers()->find<VipSongController>(package));
        QTRY_VERIFY_WITH_TIMEOUT(songs && songs->songs()->rowCount() > 0, 10000);
        // Rows never start a song by a click; their menu does.
        const QString first = songs->songs()->at(0).id;
        QTRY_VERIFY(item(QStringLiteral("songItem_") + first));
        QVERIFY(findVisible(item(QStringLiteral("songItem_") + first), QStringLiteral("songMenuButton")));
        // Whatever is current now, even nothing, must still be current after the click; the test
        // does not need a silent player.
        const QString before = services().play()->currentSongId();
        click(m_view.get(), item(QStringLiteral("songItem_") + first));
        // Nothing to wait for: the point is that no song starts.
        QTest::qWait(300);
        QCOMPARE(services().play()->currentSongId(), before);
        // Two pages were opened, the purchases and then the package's songs, so two pops lead back
        // out.
        services().router()->pop();
        services().router()->pop();
        signOutQuietly();
    }

    // Side by side on the card: title, QR box, agreement, help links.
    void theDialogKeepsItsSpacing_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // The values are written 16.0 and 10.0 because QTest checks a row's types against the
        // columns, and a plain 16 would be an int.
        QTest::addColumn<double>("gap");
        QTest::newRow("title, code") << "loginTitle"
                                     << "loginQrBox" << 16.0;
        QTest::newRow("code, agreement") << "loginQrBox"
                                         << "loginAgreementBlock" << 16.0;
        QTest::newRow("agreement, help") << "loginAgreementBlock"
                                         << "loginScanHelp" << 10.0;
        QTest::newRow("help, help") << "loginScanHelp"
                                    << "loginInstallHelp" << 10.0;
        QTest::newRow("help, last help") << "loginInstallHelp"
                                         << "loginScanLossHelp" << 10.0;
    }
    void theDialogKeepsItsSpacing()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(double, gap);
        openDialog();
        // The text waitUntilStill returns is compared with an empty one, so that whatever it
        // reports is printed with the failure.
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        QQuickItem *first = item(left);
        QQuickItem *second = item(right);
        QVERIFY(first && second);
        // Edge to edge, not origin to origin: a title ending at 100 needs a box starting at 116
        // for a gap of 16.
        QCOMPARE(sceneRect(second).left() - sceneRect(first).right(), gap);
    }

    // The title in the large title style, and it and each help link with 50 above and below.
    void theTitleAndHelpLinksHaveTheirMargins()
    {
        openDialog();
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        QQuickItem *title = item(QStringLiteral("loginTitle"));
        const QFont font = title->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 22);
        QCOMPARE(font.family(), QStringLiteral("MenkQagan"));
        const QRectF card = sceneRect(item(QStringLiteral("loginDialog")));
        QCOMPARE(sceneRect(title).top() - card.top(), 50.0);
        // Above the title the margin is exact, below it is a minimum, since a card made taller by
        // another column leaves more room there.
        QVERIFY(card.bottom() - sceneRect(title).bottom() >= 50.0);
        for (const char *name : {"loginScanHelp", "loginInstallHelp", "loginScanLossHelp"}) {
            QQuickItem *link = item(QLatin1String(name));
            QVERIFY(link);
            const QRectF caption = sceneRect(findVisible(link, QStringLiteral("loginHelpCaption")));
            // With 50 on both sides a link is 100 taller than its caption: a caption 180 high
            // needs a link 280 high.
            QCOMPARE(caption.top() - sceneRect(link).top(), 50.0);
            QCOMPARE(sceneRect(link).bottom() - caption.bottom(), 50.0);
        }
        // However wide the fonts make the columns, the card holds them all.
        QVERIFY(card.width() >= 580);
        // Checks real containment, so a card that is wide enough but leaves a column sticking out
        // at top or bottom fails too.
        for (const char *name : {"loginTitle", "loginQrBox", "loginAgreement", "loginScanHelp", "loginScanLossHelp"})
            QVERIFY2(card.contains(sceneRect(item(QLatin1String(name)))), name);
        screenshot(QStringLiteral("sign_in_layout"));
        services().loginDialog()->close();
    }

    void scanHelpOpensAboveTheDialog()
    {
        openDialog();
        click(m_view.get(), item(QStringLiteral("loginScanHelp")));
        QTRY_COMPARE(services().router()->currentRoute(), QStringLiteral("/scan/help"));
        // The dialog disappears from the window while the service still counts it as shown. That
        // is what lets the pop below bring it back without another call to show.
        QTRY_VERIFY(!item(QStringLiteral("loginDialog")));
        QVERIFY(services().loginDialog()->shown());
        QTRY_VERIFY(item(QStringLiteral("scanHelpTitle")));
        const QList<QQuickItem *> pictures = findAll(m_view->contentItem(), QStringLiteral("scanHelpPicture"));
        // Also guards the loop below, which indexes the list with 0 and 1.
        QCOMPARE(pictures.size(), 2);
        // Each 200 wide and as tall as its picture at that width: the stand-in's are 400 x 600
        // and 400 x 700, in that order.
        const double heights[] = {300, 350};
        for (int i = 0; i < 2; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(
                pictures[i]->findChild<QQuickItem *>(QStringLiteral("tesmarPicture"))->property("status").toInt(), 1,
                10000); // Image.Ready
            QCOMPARE(pictures[i]->width(), 200.0);
            // The width is fixed and the height follows the picture: 200 / 400 x 600 = 300 and 200
            // / 400 x 700 = 350. It is polled because the layout may settle only after the picture
            // is ready.
            QTRY_COMPARE(pictures[i]->height(), heights[i]);
        }
        QCOMPARE(quicktest::waitUntilStill(m_view.get()), QString());
        screenshot(QStringLiteral("scan_help"));
        services().router()->pop();
        QTRY_VERIFY(item(QStringLiteral("loginDialog")));
        services().loginDialog()->close();
    }

    void scanLossHelpShowsItsMessage()
    {
        openDialog();
        // Set up before the click; a spy made later would miss the signal.
        QSignalSpy opened(services().dialogs(), &GetUtil::dialogOpened);
        click(m_view.get(), item(QStringLiteral("loginScanLossHelp")));
        QTRY_COMPARE(opened.size(), 1);
        // The signal's first argument is the number of the opened dialog, and the answer is
        // addressed to it by that number.
        services().dialogs()->confirmPressed(opened.last().at(0).toInt());
        QTRY_COMPARE(services().dialogs()->openCount(), 0);
        QVERIFY(services().loginDialog()->shown()); // "know" closes only the message
        services().loginDialog()->close();
    }
};

QTEST_MAIN(TestSignIn)
#include "tst_sign_in.moc"
