#include "api/album_provider.h"
#include "api/singer_provider.h"
#include "controller/login_controller.h"
#include "api/api_network.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "support/memory_credential_store.h"
#include "menksoft/menksoft_converter.h"
#include "platform/mpris_media_session.h"
#include "db/object_db.h"
#include "platform/package_info.h"
#include "service/play_service.h"
#include "platform/plugin_registry.h"
#include "api/providers.h"
#include "main/registry.h"
#include "session/shared_util.h"
#include "support/test_fixture.h"
#include "util/get_util.h"
#include "util/string_util.h"
#include "session/user_util.h"
#include "service/varuno_audio_handler.h"
#include "service/song_notifier.h"
#include "platform/desktop_notifications.h"
#include "util/image_cache.h"

#include "song_ids.h"

#include <QCoroTask>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns only the trimmed standard output; the exit code and the error output are not looked at.
// A failed or killed run therefore usually reads as an empty string, and a check for emptiness
// needs another check that the session answers at all.
QString playerctl(const QStringList &args)
{
    QProcess p;
    // The player name keeps other media players on the same bus from answering in place of this
    // program.
    p.start(QStringLiteral("playerctl"), QStringList{"-p", "varuno"} + args);
    // The bus call comes back to this process: keep its event loop turning meanwhile.
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 30000)) {
        // The process is waited for after the kill, so that it is not still running when the
        // QProcess leaves scope.
        p.kill();
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
}

// A desktop's notification service, on a connection of its own so its calls cross the bus.
class NotificationServer : public QObject
{
    Q_OBJECT
public:
    // What one Notify call carried. The image size stays empty when the call had no picture.
    struct Notice
    {
        uint replaces = 0;
        QString summary, body, desktopEntry;
        QSize image;
    };
    QList<Notice> notices;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("notices"));

    // False when the object path or the service name cannot be had, for example because another
    // notification service already owns the name.
    bool start();
    // The name is given up while the connection is still open, and the connection is then closed
    // by the same name it was opened under.
    ~NotificationServer() override
    {
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notices"));
    }
    // Records the call and answers with the notice's id. A new notice gets the length of the list
    // after it is added, and a replacing one keeps the id it replaces: the first call with 0
    // returns 1, and a following call with 1 returns 1 again although the list now holds two.
    uint notify(const QString &, uint replaces, const QString &, const QString &summary, const QString &body,
                const QVariantMap &hints)
    {
        Notice n{replaces, summary, body, hints.value(QStringLiteral("desktop-entry")).toString(), {}};
        if (hints.contains(QStringLiteral("image-data"))) {
            // The picture arrives as a D-Bus structure that has to be read field by field in the
            // order of its signature. All fields are taken out, but only width and height are
            // kept.
            const QDBusArgument pixels = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
            int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
            bool alpha = false;
            QByteArray data;
            pixels.beginStructure();
            pixels >> width >> height >> stride >> alpha >> bits >> channels >> data;
            pixels.endStructure();
            n.image = QSize(width, height);
        }
        notices << n;
        return replaces ? replaces : uint(notices.size());
    }
};

// Puts the server on the bus under the standard interface. Slot names and parameter types form the
// D-Bus signature, so they must stay as they are even where an argument goes unused. What Notify
// returns is the id the client later sends to replace that notice.
class NotificationsAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    NotificationServer *m_server;

public:
    // The server is the parent: Qt finds the adaptors of an exported object among its children,
    // and the server deletes this one with itself.
    explicit NotificationsAdaptor(NotificationServer *server) : QDBusAbstractAdaptor(server), m_server(server) {}
public Q_SLOTS:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int)
    {
        return m_server->notify(app, replaces, icon, summary, body, hints);
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("icon-static")}; }
};

bool NotificationServer::start()
{
    new NotificationsAdaptor(this);
    // The object goes up before the name, so a client that sees the name appear finds something
    // there to call. If the path is refused, the name is not asked for.
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this)
        && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

// Qt Test runs the slots in the order they are declared, and they share the fixture's stores. The
// check of a new install has to stay first, and tests that expect the queue's own order need the
// mode left at loop.
class TestPlayService : public QObject
{
    Q_OBJECT
    TestFixture m_fixture;
    // Loaded once in initTestCase, which makes sure of at least four songs; the tests index it
    // from 0 to 3.
    QList<SongBo> m_album;
    // Owns the play service and the audio handler, so pointers taken from it are stale after a
    // reset.
    std::unique_ptr<Services> m_services;
    // Borrowed from the current services and renewed by fresh().
    VarunoAudioHandler *audioHandler = nullptr;

    // A new service on the same stores, as after a restart, with libmpv as its player.
    PlayService *fresh()
    {
        // The old services end before the new ones are made. With the assignment alone the new set
        // would be built while the old one still held the same stores.
        m_services.reset();
        m_services = m_fixture.services();
        audioHandler = m_services->audioHandler();
        return m_services->play();
    }
    // A failed check here is recorded but returns only from this helper; the calling test goes on.
    void fault(const QJsonObject &f) { QCOMPARE(m_fixture.standin().control("faults", f).status, 200); }
    // The number of the newest request the stand-in has recorded.
    qint64 lastRequest()
    {
        return m_fixture.standin().controlGet(QStringLiteral("requests")).value("last").toInteger();
    }
    // Whether the stand-in has received a request under the path prefix since the one numbered mark.
    bool askedSince(qint64 mark, const QString &prefix)
    {
        // The mark has to be taken before the action under test. Taken later, it could already
        // include the request being looked for, and the search would never find it.
        const QJsonArray since = m_fixture.standin()
                                     .controlGet(QStringLiteral("requests?after=%1").arg(mark))
                                     .value("requests")
                                     .toArray();
        for (const QJsonValue &request : since) {
            if (request.toObject().value("path").toString().startsWith(prefix))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_fixture.setUp(), qPrintable(m_fixture.error()));
        // Signing in and loading the album both need services, and none exist before this call.
        fresh();
        m_fixture.signIn(*m_services, QStringLiteral("7"));
        const auto album = QCoro::waitFor(m_services->api()->album()->album(QStringLiteral("101")));
        QVERIFY(album && album->songs.size() >= 4);
        m_album = album->songs;
    }

    // Runs before each test, so a fault left by a test that stopped early at a failed check does
    // not reach the next one.
    void init() { m_fixture.standin().control("faults/clear"); }
    void cleanupTestCase() { m_services.reset(); }

    void aFreshInstall()
    {
        PlayService *play = fresh();
        QVERIFY(play->queue().isEmpty());
        // With an empty queue there is still a current song: a placeholder with an empty id whose
        // name and singer line are interface texts.
        QCOMPARE(play->currentSong().id, QString());
        QCOMPARE(play->currentSong().name, Strings::get("empty_content"));
        QCOMPARE(play->currentSong().sn, Strings::get("select_content_to_listen"));
        QCOMPARE(toString(play->playMode()), toString(PlayMode::loop));
        QCOMPARE(play->volume(), 1.0);
        // 300000 ms is five minutes, the length given while no song is loaded.
        QCOMPARE(play->duration(), 300000);
        QVERIFY(!audioHandler->mediaItem()); // the placeholder is never published
    }

    void aClickPlaysTheSongAndPublishesIt()
    {
        PlayService *play = fresh();
        // The chosen song becomes current within this call, so the id is compared without waiting.
        // Playing is polled for, because the path and the player's answer come later.
        play->setList(m_album, m_album[1].id);
        QCOMPARE(play->currentSongId(), m_album[1].id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
        // A position above zero shows that the song really runs, beyond the status saying so.
        QTRY_VERIFY_WITH_TIMEOUT(play->position() > 0, 10000);
        QVERIFY(play->currentSong().path);
        QCOMPARE(m_services->settings()->getString(SharedKey::playingSongId, {}), m_album[1].id);
        QCOMPARE(ids(play->queue()), ids(m_album));
        QCOMPARE(audioHandler->queue().size(), m_album.size());
        // Songs carry their names in Menksoft code points, while the desktop is given Unicode.
        QCOMPARE(audioHandler->mediaItem()->title, MenksoftConverter::toUnicode(m_album[1].name));
        QVERIFY(audioHandler->playbackState().playing);
        // The queue is stored in its order.
        QStringList stored;
        for (const PlayingDo &p : m_services->db()->allPlaying())
            stored << p.id();
        QCOMPARE(stored, ids(m_album));
        // Pause and resume through the system's keys.
        audioHandler->pause();
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::paused), 20000);
        // Pausing twice must leave the song paused. The handler's pause is not a toggle, unlike
        // playOrPause below.
        audioHandler->pause();
        QCOMPARE(toString(play->playerStatus()), toString(PlayerStatus::paused));
        audioHandler->play();
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 20000);
        // Resumed and paused again before the player has told of the resume: it is paused, and
        // says so (it once went on saying "playing", and pausing did nothing from then on).
        for (int round = 0; round < 5; ++round) {
            // Each round starts from playing: pause and wait, then resume and pause with no event
            // loop turn between them, then resume once more. Reaching playing at the end shows
            // that the toggle still acts on the true state and did not get stuck. Five rounds give
            // the timing several chances to go wrong.
            play->playOrPause();
            QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::paused), 20000);
            play->playOrPause();
            play->playOrPause();
            QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::paused), 20000);
            play->playOrPause();
            QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 20000);
        }
        const qint64 at = play->position();
        // The status alone could be right while the sound stands still, so the position has to
        // move on by more than 400 ms.
        QTRY_VERIFY_WITH_TIMEOUT(play->position() > at + 400, 20000);
    }

    void queueRules()
    {
        PlayService *play = fresh();
        // Only three songs go in, which leaves m_album[3] as the song from outside. With A, B, C,
        // D for the album, the queue starts as A B C with A current.
        play->setList(m_album.mid(0, 3), m_album[0].id);
        const QString current = play->currentSongId();
        // play of the current song does nothing; insert moves a song right after it.
        play->play(m_album[0]);
        QCOMPARE(play->currentSongId(), current);
        play->insert(m_album[2]);
        // C was already queued, so it is moved and not doubled: A B C becomes A C B.
        QCOMPARE(ids(play->queue()), (QStringList{m_album[0].id, m_album[2].id, m_album[1].id}));
        // A song from outside goes right after the current one and plays.
        play->play(m_album[3]);
        // D enters right after A and becomes current: A C B becomes A D C B.
        QCOMPARE(ids(play->queue()), (QStringList{m_album[0].id, m_album[3].id, m_album[2].id, m_album[1].id}));
        QCOMPARE(play->currentSongId(), m_album[3].id);
        // The current song cannot be deleted; others can.
        play->deleteSong(m_album[3].id);
        // The refused deletion leaves all four songs; deleting C afterwards gives A D B.
        QCOMPARE(play->queue().size(), 4);
        play->deleteSong(m_album[2].id);
        QCOMPARE(ids(play->queue()), (QStringList{m_album[0].id, m_album[3].id, m_album[1].id}));
        // Next and previous wrap around in loop mode.
        play->playNext();
        // From D in A D B, next gives B, next again wraps to A, and previous wraps back to B.
        QCOMPARE(play->currentSongId(), m_album[1].id);
        play->playNext();
        QCOMPARE(play->currentSongId(), m_album[0].id);
        play->playPrevious();
        QCOMPARE(play->currentSongId(), m_album[1].id);
    }

    void modesCycleAndRandomReshuffles()
    {
        PlayService *play = fresh();
        play->setList(m_album, m_album[0].id);
        int currentChanges = 0;
        auto c = connect(play, &PlayService::currentSongChanged, this, [&] { ++currentChanges; });
        // The cycle is loop, single, random and loop again, so this list holds only if the stored
        // mode is loop when the test begins.
        const QList<PlayMode> expected{PlayMode::single, PlayMode::random, PlayMode::loop};
        for (PlayMode m : expected) {
            play->changeMode();
            QCOMPARE(toString(play->playMode()), toString(m));
            QCOMPARE(m_services->settings()->getString(SharedKey::playMode, {}), storedName(m));
        }
        QCOMPARE(currentChanges, 0); // the current song was not restarted
        // The slot writes to a local of this test, while the service lives on until the next
        // fresh(). Left connected, a later song change would write to a variable that is gone.
        disconnect(c);
        play->changeMode();
        play->changeMode(); // random
        QSet<QStringList> orders;
        for (int i = 0; i < 6; ++i) {
            play->setList(m_album, play->currentSongId());
            // Setting the same list again in random mode draws a new order, and the set keeps only
            // the distinct ones.
            orders.insert(ids(play->playOrder()));
        }
        // One order six times over would mean no reshuffling. It could also come by chance, but
        // rarely: with six equally likely orders, the five later draws all match the first once in
        // 7776 runs.
        QVERIFY(orders.size() > 1);
        play->changeMode(); // loop: display order again
        QCOMPARE(ids(play->playOrder()), ids(play->queue()));
    }

    void volumeIsClampedAndStored()
    {
        PlayService *play = fresh();
        play->setVolume(1.5);
        QCOMPARE(play->volume(), 1.0);
        // The store receives the clamped value and not the one asked for: 1.5 is kept as 1.0, and
        // below -0.2 as 0.0.
        QCOMPARE(m_services->settings()->getDouble(), 1.0);
        play->setVolume(-0.2);
        QCOMPARE(play->volume(), 0.0);
        QCOMPARE(m_services->settings()->getDouble(), 0.0);
        play->setVolume(0.4);
        QCOMPARE(m_services->settings()->getDouble(), 0.4);
    }

    void restartRestoresQueueModeVolumeAndSong()
    {
        PlayService *play = fresh();
        play->setList(m_album.mid(0, 4), m_album[2].id);
        play->changeMode();
        play->setVolume(0.3);
        // This ends the first service, so play must not be used from here on.
        PlayService *again = fresh();
        QCOMPARE(ids(again->queue()), ids(m_album.mid(0, 4)));
        QCOMPARE(toString(again->playMode()), toString(PlayMode::single));
        QCOMPARE(again->volume(), 0.3);
        QCOMPARE(again->currentSongId(), m_album[2].id);
        // Nobody asked the new service to play: it takes up the restored song by itself.
        QTRY_COMPARE_WITH_TIMEOUT(toString(again->playerStatus()), toString(PlayerStatus::playing), 10000);
        // Two steps lead from single over random back to loop, the mode the later tests start
        // from, since it is stored.
        again->changeMode();
        again->changeMode();
    }

    void seekRules()
    {
        PlayService *play = fresh();
        // A seek that is ignored must still finish its coroutine, or this wait would not return.
        QCoro::waitFor(play->seek(1000)); // stopped: nothing
        play->setList(m_album, m_album[0].id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
        // Until the player reports the real length, the duration is a fixed initial value. Half of
        // that, 150000 ms for the five minutes of an empty queue, could lie past the end of a
        // short song, and the seek would be ignored.
        QTRY_VERIFY_WITH_TIMEOUT(play->duration() != PlayService::initialDurationMs, 10000);
        QCoro::waitFor(play->seek(play->duration() + 1000)); // beyond the end: nothing
        QVERIFY(play->position() < play->duration());
        QCoro::waitFor(play->seek(play->duration() / 2));
        // The song plays on during and after the seek, so the position is only expected within a
        // second of the target.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(play->position() - play->duration() / 2) < 1000, 20000);
    }

    void aLateAnswerNeverBecomesCurrent()
    {
        PlayService *play = fresh();
        play->setList(m_album, QString());
        const int delayMs = 1500;
        // Only one path request is held back, for 1500 ms. The first song's request uses the rule
        // up, and the second song's is answered at once.
        fault({{"path", "/pcsong/getPath"}, {"delayMs", delayMs}, {"times", 1}});
        const qint64 mark = lastRequest();
        play->play(m_album[0]);
        // The second song is started only after the first request has arrived. Otherwise the
        // second request might take the delay, and no late answer would come.
        QTRY_VERIFY_WITH_TIMEOUT(askedSince(mark, QStringLiteral("/pcsong/getPath")), 30000);
        play->play(m_album[1]);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
        // The late answer has come and been handled once no call waits any more.
        QTRY_COMPARE_WITH_TIMEOUT(m_services->network()->inFlight(), 0, delayMs + 30000);
        // Had the late answer been taken, the first song would be current again.
        QCOMPARE(play->currentSongId(), m_album[1].id);
        QVERIFY(play->currentSong().path);
    }

    void likeFlipsAndRollsBack()
    {
        PlayService *play = fresh();
        play->setList(m_album, m_album[0].id);
        QTRY_VERIFY_WITH_TIMEOUT(play->currentSong().path.has_value(), 10000);
        const QString token = QCoro::waitFor(m_services->user()->token()).value_or(QString());
        // The starting flag is read from the server itself, where "1" means liked. The checks
        // below are relative to it, so the test works from either state.
        const bool before = m_fixture.standin()
                                .api(QStringLiteral("/Palbum/isLikeMusic"), {{"songid", m_album[0].id}}, token)
                                .json.value("isLike")
                                .toString()
            == QLatin1String("1");
        QTRY_COMPARE_WITH_TIMEOUT(play->liked(), before, 20000); // the like flag of the new song has arrived
        QCoro::waitFor(play->toggleLike());
        QCOMPARE(play->liked(), !before);
        QCoro::waitFor(play->toggleLike());
        QCOMPARE(play->liked(), before);
        // A failing call returns the flag to where it was (the failure is shown as a toast).
        fault({{"path", "/Palbum/addmusic"}, {"status", 500}});
        // Both ways are made to fail, because whether the next toggle adds or removes the like
        // depends on the flag the test began with.
        fault({{"path", "/Palbum/removeLikeAlbum"}, {"status", 500}});
        QCoro::waitFor(play->toggleLike());
        QCOMPARE(play->liked(), before);
    }

    // A members-only song started while signed out raises the membership notice; signing in
    // as a member puts the notice away and the song starts in full.
    void theMembersNoticeGoesWhenAMemberSignsIn()
    {
        PlayService *play = fresh();
        // The sign-in is kept in the stores, so the new services would otherwise begin as the
        // member.
        QCoro::waitFor(m_services->user()->logout());
        QVERIFY(!m_services->user()->isLogin());
        const auto song = QCoro::waitFor(m_services->api()->song()->detail(QStringLiteral("1007")));
        QVERIFY(song && song->listingpay == 1);
        GetUtil *dialogs = m_services->dialogs();
        play->setList({*song}, song->id);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->openCount(), 1, 10000);
        // This also leaves the same user signed in for the tests that follow.
        m_fixture.signIn(*m_services, QStringLiteral("7"));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->openCount(), 0, 10000);
        // The song's details are fetched anew for the member, and the mark that asks for
        // membership falls from 1 to 0 while the song stays the current one.
        QTRY_VERIFY_WITH_TIMEOUT(play->currentSong().listingpay == 0, 10000);
        QCOMPARE(play->currentSongId(), song->id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
    }

    // What still waits when the program ends (a notice, the sign-in, a call the server holds) runs to its end with the
    // services: a coroutine left waiting is never freed.
    void whatWaitsAtTheEndRunsToItsEnd()
    {
        fresh();
        bool signInEnded = false;
        m_services->loginDialog()->open().then([&signInEnded] { signInEnded = true; });
        QVERIFY(m_services->loginDialog()->shown());
        // Two levels of emptiness: no value means the continuation never ran, while a held but
        // invalid QVariant means it ran without an answer.
        std::optional<QVariant> noticeAnswer;
        DialogOptions options;
        options.onConfirm = m_services->dialogs()->closeWithYes();
        m_services->dialogs()
            ->defaultMongolDialog(QStringLiteral("notice"), options)
            .then([&noticeAnswer](const QVariant &v) { noticeAnswer = v; });
        const qint64 mark = lastRequest();
        // The minute's delay is far longer than the waits in this test, so the call is still
        // unanswered when the services end.
        fault({{"path", "/psinger/getSongList"}, {"delayMs", 60000}, {"times", 1}});
        std::optional<bool> callGaveValue;
        const QString singerId = QStringLiteral("3");
        m_services->api()->singer()->singer(singerId).then(
            [&callGaveValue](const std::optional<SingerDetailBo> &r) { callGaveValue = r.has_value(); });
        // The call has to be with the server before the services go, or the test would end one
        // that was never sent.
        QTRY_VERIFY_WITH_TIMEOUT(askedSince(mark, QStringLiteral("/psinger/getSongList")), 10000);

        // The continuations have to run inside this reset: the checks come straight after it, with
        // no event loop turn between. The variables they write to are locals of this test and
        // still exist.
        m_services.reset();
        QVERIFY(signInEnded);
        QVERIFY(noticeAnswer.has_value());
        // An invalid value tells a notice that was ended from one the user answered.
        QVERIFY(!noticeAnswer->isValid());
        // False means the call ended without a result. An empty optional would mean it never
        // ended, and true that it was answered after all.
        QCOMPARE(callGaveValue, std::optional<bool>(false));
        m_fixture.standin().control("faults/clear");
    }

    void aFailingSourceDoesNotHangTheQueue()
    {
        PlayService *play = fresh();
        const qint64 mark = lastRequest();
        // One refusal only: it hits the first song's source, and the second song can then load.
        fault({{"path", "/content/*"}, {"status", 404}, {"times", 1}});
        play->setList(m_album, m_album[0].id);
        QTRY_VERIFY_WITH_TIMEOUT(play->currentSong().path.has_value(), 10000);
        // The first song's source has been asked for and refused before the queue moves on.
        QTRY_VERIFY_WITH_TIMEOUT(askedSince(mark, QStringLiteral("/content/")), 20000);
        // The queue is moved by hand; the point is that the failed source does not keep the next
        // song from starting.
        play->playNext();
        QCOMPARE(play->currentSongId(), m_album[1].id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
    }

    // The song is announced before its source loads; when the source never loads, the
    // desktop's now-playing controls must not go on saying "Playing".
    void aSourceThatFailsIsNotAnnouncedAsPlaying()
    {
        PlayService *play = fresh();
        // Declared in the test, so the session is gone before the next fresh() destroys the
        // handler it publishes.
        MprisMediaSession session;
        QVERIFY(!session.start(audioHandler).isEmpty());
        // Without a count the rule stays in force, so a second attempt at the source would fail as
        // well.
        fault({{"path", "/content/*"}, {"status", 404}});
        play->setList(m_album, m_album[0].id);
        // Announced (the song's detail is in) before the source is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(play->currentSong().path.has_value(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({"status"}), QStringLiteral("Paused"), 20000);
        // Nothing to wait for: the point is that it does not turn to "Playing" later.
        QTest::qWait(1000);
        QCOMPARE(playerctl({"status"}), QStringLiteral("Paused"));
        m_fixture.standin().control("faults/clear");
    }

    // A song with an absurdly long name, id and picture address: the session stays on the bus
    // (media keys keep working) and publishes bounded texts.
    void hugeTextsKeepTheSessionOnTheBus()
    {
        // A handler of its own, so no queue of an earlier test publishes over this item.
        PlayService *play = fresh();
        VarunoAudioHandler handler([play] { return play; });
        // The session comes after the handler because locals are destroyed in reverse: it lets go
        // of the handler while that still exists.
        MprisMediaSession session;
        QVERIFY(!session.start(&handler).isEmpty());
        NowPlayingItem item;
        item.id = QString(100000, QLatin1Char('7'));
        item.title = QString(10000000, QChar(0x1820));
        item.artist = QStringLiteral("singer");
        item.artwork = QStringLiteral("http://h/") + QString(10000000, QLatin1Char('a'));
        handler.publishMediaItem(item);
        // The letter takes one UTF-16 unit, so the ten million letters cut to the limit give
        // exactly maxTextLength in size().
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({"metadata", "title"}).size(), MprisMediaSession::maxTextLength, 10000);
        QCOMPARE(playerctl({"metadata", "artist"}), QStringLiteral("singer"));
        // A picture address that is too long is left out and not shortened, as a cut address would
        // lead somewhere else. The singer's name read just before shows that the empty answer does
        // not come from a dead session.
        QVERIFY(playerctl({"metadata", "mpris:artUrl"}).isEmpty());
    }

    // Addresses from the server that are not web addresses never reach the player.
    void onlyWebAddressesArePlayed_data()
    {
        QTest::addColumn<QString>("address");
        // The address the player would be given; empty where it is refused.
        QTest::addColumn<QString>("source");
        // A space in the path is percent-encoded, so "a b.mp3" becomes "a%20b.mp3".
        QTest::newRow("http") << "http://h/m/a b.mp3"
                              << "http://h/m/a%20b.mp3";
        // The scheme counts in any letter case and is passed on as written.
        QTest::newRow("https") << "HTTPS://h/m/a.mp3"
                               << "HTTPS://h/m/a.mp3";
        // A check for a leading "http" alone would let this one through.
        QTest::newRow("look-alike scheme") << "httpx://h/m/a.mp3"
                                           << "";
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "";
        QTest::newRow("local path") << "/etc/passwd"
                                    << "";
        QTest::newRow("resource") << "qrc:/images/logo.png"
                                  << "";
        QTest::newRow("player scheme") << "av://lavfi:sine"
                                       << "";
        // Three slashes leave the host empty, so the right scheme is not enough.
        QTest::newRow("no host") << "http:///m/a.mp3"
                                 << "";
    }
    void onlyWebAddressesArePlayed()
    {
        QFETCH(QString, address);
        QFETCH(QString, source);
        // The other arguments are the same in each row, so the address alone decides the result.
        QCOMPARE(QCoro::waitFor(StringUtil::source(address, QStringLiteral("1"), QStringLiteral("1"), QString())),
                 source);
    }

    // Volume and the three play modes read and written by a desktop client; the program's own
    // changes reach clients that follow them.
    void volumeAndModesThroughMpris()
    {
        // Without this check a missing client would show up only as empty answers further down.
        QVERIFY2(QDBusConnection::sessionBus().isConnected() && !QStandardPaths::findExecutable("playerctl").isEmpty(),
                 "needs a session bus and playerctl: run the tests with make test");
        PlayService *play = fresh();
        MprisMediaSession session;
        QVERIFY(!session.start(audioHandler).isEmpty());
        play->setVolume(0.46);
        QCOMPARE(playerctl({"volume"}).toDouble(), 0.46);
        playerctl({"volume", "0.8"});
        QTRY_COMPARE(play->volume(), 0.8);
        playerctl({"volume", "1.7"});
        // A client's value is clamped like the program's own: 1.7 becomes 1.0.
        QTRY_COMPARE(play->volume(), 1.0);
        playerctl({"volume", "0.25"});
        QTRY_COMPARE(play->volume(), 0.25);
        QCOMPARE(m_services->settings()->getDouble(), 0.25);

        // One step and the state expected after it, as the program and as a client see it.
        struct Step
        {
            QStringList command; // empty: the program's own mode button
            PlayMode mode;
            const char *loop;
            const char *shuffle;
        };
        // The rows build on each other and cannot be reordered. Shuffle off leads from random to
        // loop but leaves single as it is. Loop "Track" ends random and gives single. Loop "None"
        // has no mode of its own here, so the program stays at loop and goes on reporting
        // "Playlist".
        const QList<Step> steps = {
            {{}, PlayMode::loop, "Playlist", "Off"},
            {{"shuffle", "On"}, PlayMode::random, "Playlist", "On"},
            {{"loop", "Track"}, PlayMode::single, "Track", "Off"},
            {{"shuffle", "Off"}, PlayMode::single, "Track", "Off"},
            {{"loop", "Playlist"}, PlayMode::loop, "Playlist", "Off"},
            {{"shuffle", "On"}, PlayMode::random, "Playlist", "On"},
            {{"shuffle", "Off"}, PlayMode::loop, "Playlist", "Off"},
            {{"loop", "None"}, PlayMode::loop, "Playlist", "Off"},
            {{}, PlayMode::single, "Track", "Off"},
            {{}, PlayMode::random, "Playlist", "On"},
        };
        // The first row has no command and presses no button: it checks the mode the test starts
        // with. The two empty rows at the end do press it, going from loop to single and then to
        // random.
        bool first = true;
        for (const Step &step : steps) {
            const QString at = step.command.join(QLatin1Char(' '));
            if (!step.command.isEmpty())
                playerctl(step.command);
            else if (!first)
                play->changeMode();
            first = false;
            // The mode is waited for first; once the service has it, the client must read the
            // matching values at the first try.
            QTRY_COMPARE(toString(play->playMode()), toString(step.mode));
            QVERIFY2(playerctl({"loop"}) == QLatin1String(step.loop), qPrintable(at));
            QVERIFY2(playerctl({"shuffle"}) == QLatin1String(step.shuffle), qPrintable(at));
        }
        QCOMPARE(m_services->settings()->getString(SharedKey::playMode, {}), storedName(PlayMode::random));
        // The tests after this one play in order.
        const auto inOrder = qScopeGuard([play] { play->setPlayMode(PlayMode::loop); });

        // A client following the volume hears of the program's own change.
        QProcess follow;
        follow.start(QStringLiteral("playerctl"), {"-p", "varuno", "--follow", "volume"});
        QVERIFY(follow.waitForStarted());
        QString heard;
        // Each poll empties the process's output, so what was read is gathered in heard. Seeing
        // 0.25 first shows that the client is already following; a change made earlier could pass
        // unheard.
        QTRY_VERIFY_WITH_TIMEOUT((heard += QString::fromUtf8(follow.readAllStandardOutput())).contains("0.25"), 10000);
        play->setVolume(0.6);
        QTRY_VERIFY_WITH_TIMEOUT((heard += QString::fromUtf8(follow.readAllStandardOutput())).contains("0.6"), 10000);
        // A following client does not end by itself.
        follow.kill();
        follow.waitForFinished();
    }

    // A song that begins while the listener is away is told to the desktop, with its cover once
    // that has loaded, each notice replacing the one before; none while the listener is in
    // the window, and none where the desktop has no notification service.
    void songsAreToldToTheDesktopWhileAway()
    {
        PlayService *play = fresh();
        DesktopNotifications notifications(QStringLiteral("Varuno"), QStringLiteral("com.varuno.pc"));
        // The access manager is created without a parent, so this pointer owns it. It and the
        // notifications are declared before the notifier that uses them and outlive it.
        std::unique_ptr<QNetworkAccessManager> pictures(ImageCacheFactory().create(nullptr));
        SongNotifier notifier(audioHandler, &notifications, pictures.get());
        bool away = true;
        notifier.setAway([&away] { return away; });
        notifier.arm();
        // A service the bus can start on demand may count as available without running, so the
        // case without any service is checked only where none is listed.
        const QDBusReply<QStringList>
            activatable = QDBusConnection::sessionBus().interface()->activatableServiceNames();
        if (!activatable.value().contains(QStringLiteral("org.freedesktop.Notifications"))) {
            QVERIFY(!notifications.available());
            play->setList(m_album, m_album[0].id);
            // The song is published as usual even though there is nobody to notify.
            QCOMPARE(audioHandler->mediaItem()->id, m_album[0].id);
        }

        NotificationServer server;
        // This works only while no other notification service holds the name.
        QVERIFY(server.start());
        QTRY_VERIFY(notifications.available());
        auto title = [this](int i) { return MenksoftConverter::toUnicode(m_album[i].name); };
        play->setList(m_album, m_album[1].id);
        // One song gives two notices: the text at once, then the same text with its cover.
        QTRY_VERIFY_WITH_TIMEOUT(server.notices.size() >= 2, 20000);
        QCOMPARE(server.notices[0].summary, title(1));
        QCOMPARE(server.notices[0].body, MenksoftConverter::toUnicode(m_album[1].sn));
        QCOMPARE(server.notices[0].desktopEntry, QStringLiteral("com.varuno.pc"));
        QCOMPARE(server.notices[0].replaces, 0u);
        QVERIFY(server.notices[0].image.isEmpty());
        // Again with the cover, in place of the first.
        QCOMPARE(server.notices[1].summary, title(1));
        // 1 is the id the server gave the first notice, whose own replaces was 0.
        QCOMPARE(server.notices[1].replaces, 1u);
        QVERIFY(!server.notices[1].image.isEmpty());
        QVERIFY(server.notices[1].image.width() <= DesktopNotifications::maxImageSide);

        // In the window: nothing is told.
        away = false;
        play->playNext();
        // The second song's successor has been published while the listener is in the window; only
        // then does away turn true again.
        QCOMPARE(audioHandler->mediaItem()->id, m_album[2].id);
        away = true;
        play->playNext();
        QTRY_VERIFY_WITH_TIMEOUT(server.notices.size() >= 3, 20000);
        // The third notice is for song 3, which shows that song 2 was passed over in silence. It
        // still replaces id 1, as the server keeps the id of a replaced notice.
        QCOMPARE(server.notices[2].summary, title(3));
        QCOMPARE(server.notices[2].replaces, 1u);
    }

    void mediaKeysThroughMpris()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected() && !QStandardPaths::findExecutable("playerctl").isEmpty(),
                 "needs a session bus and playerctl: run the tests with make test");
        PlayService *play = fresh();
        MprisMediaSession session;
        QVERIFY(!session.start(audioHandler).isEmpty());
        play->setList(m_album, m_album[0].id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(play->duration() != PlayService::initialDurationMs, 10000);
        QCOMPARE(playerctl({"metadata", "title"}), MenksoftConverter::toUnicode(m_album[0].name));
        QCOMPARE(playerctl({"metadata", "artist"}), MenksoftConverter::toUnicode(m_album[0].sn));
        QCOMPARE(playerctl({"status"}), QStringLiteral("Playing"));
        playerctl({"play-pause"});
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::paused), 20000);
        // Once the service is paused the desktop must say so too, so this is read without polling.
        QCOMPARE(playerctl({"status"}), QStringLiteral("Paused"));
        playerctl({"play-pause"});
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 20000);
        playerctl({"next"});
        QTRY_COMPARE(play->currentSongId(), m_album[1].id);
        playerctl({"previous"});
        QTRY_COMPARE(play->currentSongId(), m_album[0].id);
        QTRY_COMPARE_WITH_TIMEOUT(toString(play->playerStatus()), toString(PlayerStatus::playing), 10000);
        // The song has to be longer than the target of two seconds with some room, because a seek
        // past the end is ignored.
        QTRY_VERIFY_WITH_TIMEOUT(play->duration() > 3000 && play->duration() != PlayService::initialDurationMs, 10000);
        playerctl({"position", "2"});
        // The client counts in seconds and the service in milliseconds, so position 2 is 2000
        // here. The margin allows for the song playing on.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(play->position() - 2000) < 800, 20000);
        QVERIFY(qAbs(playerctl({"position"}).toDouble() - 2.0) < 1.0);
    }
};

// Runs on a QCoreApplication: the waits and bus calls get their event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(TestPlayService)
#include "tst_play_service.moc"
