#include "fake_audio_player.h"
#include "song_ids.h"

#include "api/album_provider.h"
#include "api/song_provider.h"
#include "api/providers.h"
#include "menksoft/app_strings.h"
#include "service/play_service.h"
#include "service/varuno_audio_handler.h"
#include "support/test_fixture.h"
#include "session/shared_key.h"
#include "session/shared_util.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

namespace {
// Reduces a model to its song ids in row order, so comparing it with a plain list checks both
// content and order.
QStringList ids(const RecordListModel<SongBo> &model)
{
    return ids(model.items());
}
}

// The play queue's rules with the player replaced: what is played, in which order, what is
// stored, and how the queue model changes.
class TestQueueLogic : public QObject
{
    Q_OBJECT
    TestFixture m_fixture;
    // Filled once in initTestCase and then only read, so an index means the same song in every
    // test.
    QList<SongBo> m_album;
    // Owns the play service and the player. Pointers taken from it are dead after the next fresh()
    // or reset().
    std::unique_ptr<Services> m_services;
    // Not owned: the factory in fresh() sets it, and the object dies with the services.
    FakeAudioPlayer *m_player = nullptr;

    // A new service on the same stores, as after a restart.
    PlayService *fresh()
    {
        // The old services must go first. With the assignment alone the new set would be built
        // while the old one still existed, and two services would share the stores.
        m_services.reset();
        // The factory notes the pointer while handing the player over, which is the tests' only
        // way to reach the fake inside the services.
        m_services = m_fixture.services([this] { return m_player = new FakeAudioPlayer; });
        return m_services->play();
    }
    // Waits for the three stages of starting a song: the id, which is set at once, the path, which
    // comes later with the details, and the player receiving it. Waiting for the id alone would
    // return before the player has anything. A timeout marks the test as failed but only leaves
    // this function, so the calling test runs on.
    void waitPlaying(PlayService *play, const QString &id)
    {
        QTRY_COMPARE_WITH_TIMEOUT(play->currentSongId(), id, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(play->currentSong().path.has_value(), 20000);
        // The emptiness check has to come first, since last() needs an element and this condition
        // is tried repeatedly until it holds.
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_player->played.isEmpty() && m_player->played.last().contains(play->currentSong().pathText()), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_fixture.setUp(), qPrintable(m_fixture.error()));
        // signIn() and the album request both need m_services, so it has to exist before them.
        fresh();
        m_fixture.signIn(*m_services, QStringLiteral("7"));
        const auto album = QCoro::waitFor(m_services->api()->album()->album(QStringLiteral("101")));
        // Tests index up to m_album[3], so fewer than four songs would take them out of range.
        QVERIFY(album && album->songs.size() >= 4);
        m_album = album->songs;
    }
    void cleanupTestCase() { m_services.reset(); }

    void aFreshInstall()
    {
        QFile::remove(m_fixture.databasePath());
        PlayService *play = fresh();
        QVERIFY(play->queue().isEmpty());
        // An empty queue still has a current song, a placeholder carrying this text, so callers
        // need no separate empty case.
        QCOMPARE(play->currentSong().name, Strings::get("empty_content"));
        QCOMPARE(int(play->playMode()), int(PlayMode::loop));
        QCOMPARE(play->duration(), PlayService::initialDurationMs);
        QVERIFY(m_player->played.isEmpty());
        QVERIFY(!m_services->audioHandler()->mediaItem()); // the placeholder is never published
    }

    void aClickPlaysTheDetailsSourceAndPublishesIt()
    {
        PlayService *play = fresh();
        play->setList(m_album, m_album[1].id);
        QCOMPARE(play->currentSongId(), m_album[1].id); // at once, from the list record
        waitPlaying(play, m_album[1].id);
        QVERIFY(m_player->played.last().startsWith(QLatin1String("http")));
        // The handler shows the queue and state to the outside and takes commands back. Both
        // directions are checked, and after pause() and play() it is the player's own status that
        // counts.
        auto *handler = m_services->audioHandler();
        QCOMPARE(handler->queue().size(), m_album.size());
        QVERIFY(handler->playbackState().playing);
        handler->pause();
        QVERIFY(m_player->status() == PlayerStatus::paused);
        handler->play();
        QVERIFY(m_player->status() == PlayerStatus::playing);
    }

    void queueRulesChangeTheModelRowByRow()
    {
        PlayService *play = fresh();
        // Checks the model's consistency on every change it signals and reports a violation as a
        // test failure.
        QAbstractItemModelTester tester(play->queueModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        play->setList(m_album.mid(0, 3), m_album[0].id);
        QCOMPARE(ids(*play->queueModel()), ids(m_album.mid(0, 3)));
        // The spies start after setList(), so filling the queue is not counted and only the
        // single-song changes below are.
        QSignalSpy resets(play->queueModel(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(play->queueModel(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(play->queueModel(), &QAbstractItemModel::rowsInserted);

        play->play(m_album[0]); // the current song: nothing
        play->insert(m_album[2]); // moves right after the current one
        QCOMPARE(ids(play->queue()), (QStringList{m_album[0].id, m_album[2].id, m_album[1].id}));
        play->play(m_album[3]); // from outside: after the current one, and plays
        QCOMPARE(ids(play->queue()), (QStringList{m_album[0].id, m_album[3].id, m_album[2].id, m_album[1].id}));
        QCOMPARE(play->currentSongId(), m_album[3].id);
        // The one insertion is m_album[3]. Moving m_album[2], which was queued already, must not
        // show as a removal and a new insertion.
        QCOMPARE(inserted.size(), 1);
        play->deleteSong(m_album[3].id); // the current song stays
        QCOMPARE(play->queue().size(), 4);
        play->deleteSong(m_album[2].id);
        QCOMPARE(ids(play->queue()), (QStringList{m_album[0].id, m_album[3].id, m_album[1].id}));
        QCOMPARE(removed.size(), 1);
        // Argument 1 of rowsRemoved is the first removed row: in the order 0, 3, 2, 1 the song
        // m_album[2] stood at row 2.
        QCOMPARE(removed.first().at(1).toInt(), 2);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(ids(*play->queueModel()), ids(play->queue()));

        // Next and previous wrap around in loop mode.
        play->playNext();
        // The order is now 0, 3, 1 with 3 current. Next gives 1, the last; next again wraps to 0;
        // previous wraps back to 1.
        QCOMPARE(play->currentSongId(), m_album[1].id);
        play->playNext();
        QCOMPARE(play->currentSongId(), m_album[0].id);
        play->playPrevious();
        QCOMPARE(play->currentSongId(), m_album[1].id);
    }

    void theEndOfASongFollowsTheMode()
    {
        PlayService *play = fresh();
        // Starting on the last of three songs makes the first finish() wrap to m_album[0].
        play->setList(m_album.mid(0, 3), m_album[2].id);
        waitPlaying(play, m_album[2].id);
        m_player->finish(); // loop: the next one, wrapping
        waitPlaying(play, m_album[0].id);
        play->changeMode(); // single: the same source again
        // Repeating restarts the source the player already has, so the status returns to playing
        // while the number of sources handed over stays the same.
        const int plays = int(m_player->played.size());
        m_player->finish();
        QCOMPARE(play->currentSongId(), m_album[0].id);
        QVERIFY(m_player->status() == PlayerStatus::playing);
        QCOMPARE(m_player->played.size(), plays);
        // From single, two steps lead through random back to loop.
        play->changeMode();
        play->changeMode();
    }

    // Near a song's end the next song's address is asked for once; when the song ends the next
    // one starts from it without asking again. In single mode nothing is asked ahead.
    void theNextSongsAddressIsAskedForAhead()
    {
        // Counts the address requests the server has logged for one song. Going through a variant
        // makes an id match whether it was sent as text or as a number.
        const auto askedFor = [this](const QString &id) {
            const QJsonArray all = m_fixture.standin()
                                       .controlGet(QStringLiteral("requests?path=/pcsong/getPath"))
                                       .value("requests")
                                       .toArray();
            int n = 0;
            for (const QJsonValue &r : all)
                n += r.toObject().value("json").toObject().value("id").toVariant().toString() == id;
            return n;
        };
        PlayService *play = fresh();
        play->setList(m_album.mid(0, 3), m_album[0].id);
        waitPlaying(play, m_album[0].id);
        const QString nextId = m_album[1].id;
        // The log also holds requests of earlier tests, so only the difference from this count
        // means anything.
        const int before = askedFor(nextId);
        // With 200 s in all, position 10 s leaves 190 s, too early to ask, while 185 s leaves 15 s
        // and sets off the request. 186 s must not set off another.
        Q_EMIT m_player->durationChanged(200000);
        Q_EMIT m_player->positionChanged(10000);
        QCOMPARE(askedFor(nextId), before); // far from the end
        Q_EMIT m_player->positionChanged(185000);
        QTRY_COMPARE_WITH_TIMEOUT(askedFor(nextId), before + 1, 20000);
        Q_EMIT m_player->positionChanged(186000);
        // A call made after any second one would have been: once its answer is back, the
        // server has seen what came before it.
        const auto settled = [this] {
            // This song is not among the three queued, so asking for it cannot change the counts
            // being compared.
            const QString sentinel = m_album[3].id;
            const auto answer = QCoro::waitFor(m_services->api()->song()->detail(sentinel));
            QVERIFY(answer);
        };
        settled();
        QCOMPARE(askedFor(nextId), before + 1); // once per song
        m_player->finish();
        waitPlaying(play, nextId);
        QCOMPARE(askedFor(nextId), before + 1);

        // Single mode plays the same song again: nothing to ask ahead.
        play->changeMode();
        const QString afterId = m_album[2].id;
        const int afterBefore = askedFor(afterId);
        Q_EMIT m_player->positionChanged(195000);
        // A request that should not happen cannot be waited for, so the count is read only after
        // this round trip.
        settled();
        QCOMPARE(askedFor(afterId), afterBefore);
        play->changeMode();
        play->changeMode();
    }

    void modesCycleStoreAndReshuffle()
    {
        PlayService *play = fresh();
        play->setList(m_album, m_album[0].id);
        // Created after setList(), so it sees only changes caused by switching modes.
        QSignalSpy currentChanges(play, &PlayService::currentSongChanged);
        for (PlayMode m : {PlayMode::single, PlayMode::random, PlayMode::loop}) {
            play->changeMode();
            QCOMPARE(int(play->playMode()), int(m));
            QCOMPARE(m_services->settings()->getString(SharedKey::playMode, {}), storedName(m));
        }
        QCOMPARE(currentChanges.size(), 0); // the current song was not restarted
        play->changeMode();
        play->changeMode(); // random
        QSet<QStringList> orders;
        // One shuffle proves nothing, as it may repeat the last order. If just three songs were
        // shuffled evenly there would be 6 orders, and six equal draws would have a chance of 1 in
        // 7776.
        for (int i = 0; i < 6; ++i) {
            // Passing the current id keeps the song while the list is set again, which draws a new
            // play order.
            play->setList(m_album, play->currentSongId());
            orders.insert(ids(play->playOrder()));
        }
        QVERIFY(orders.size() > 1);
        QCOMPARE(ids(*play->queueModel()), ids(m_album)); // the view keeps the display order
        play->changeMode(); // loop: display order again
        QCOMPARE(ids(play->playOrder()), ids(play->queue()));
    }

    void volumeIsClampedStoredAndGivenToThePlayer()
    {
        PlayService *play = fresh();
        // Pairs of the volume asked for and the volume kept: 1.5 and -0.2 go to the nearer end of
        // 0 to 1, and 0.4 stays.
        const QList<std::pair<double, double>> cases{{1.5, 1.0}, {-0.2, 0.0}, {0.4, 0.4}};
        for (const auto &[asked, kept] : cases) {
            play->setVolume(asked);
            QCOMPARE(play->volume(), kept);
            QCOMPARE(m_services->settings()->getDouble(), kept);
            QCOMPARE(m_player->lastVolume, kept);
        }
    }

    void restartRestoresQueueModeVolumeAndSong()
    {
        PlayService *play = fresh();
        play->setList(m_album.mid(0, 4), m_album[2].id);
        play->changeMode();
        play->setVolume(0.3);
        // From here on play points to a destroyed service, so only again may be used.
        PlayService *again = fresh();
        QCOMPARE(ids(again->queue()), ids(m_album.mid(0, 4)));
        QCOMPARE(ids(*again->queueModel()), ids(m_album.mid(0, 4)));
        QCOMPARE(int(again->playMode()), int(PlayMode::single));
        QCOMPARE(again->volume(), 0.3);
        // Nothing calls play() or setList() on the new service: restoring alone has to load the
        // song and give it to the new player.
        waitPlaying(again, m_album[2].id);
        again->changeMode();
        again->changeMode();
    }

    void seeksOnlyWhilePlayingAndWithinTheSong()
    {
        PlayService *play = fresh();
        // waitFor() returns when the seek has ended, so an unchanged lastSeek means it was refused
        // and not merely pending. The value -1 stands for no seek so far.
        QCoro::waitFor(play->seek(1000)); // stopped: nothing
        QCOMPARE(m_player->lastSeek, -1);
        play->setList(m_album, m_album[0].id);
        waitPlaying(play, m_album[0].id);
        QCoro::waitFor(play->seek(play->duration() + 1000)); // beyond the end: nothing
        QCOMPARE(m_player->lastSeek, -1);
        QCoro::waitFor(play->seek(1000));
        QCOMPARE(m_player->lastSeek, 1000);
        QCOMPARE(play->position(), 1000);
    }

    void closingReleasesThePlayer()
    {
        PlayService *play = fresh();
        play->setList(m_album, m_album[0].id);
        FakeAudioPlayer *player = m_player;
        QSignalSpy gone(player, &QObject::destroyed);
        bool releasedBeforeTheServiceWent = false;
        // Runs while the service is being destroyed and reads the player at that moment. The order
        // must be release, then service, then player, or this would read a deleted object.
        connect(play, &QObject::destroyed, this, [&] { releasedBeforeTheServiceWent = player->released; });
        m_services.reset();
        QVERIFY(releasedBeforeTheServiceWent);
        QCOMPARE(gone.size(), 1); // and the player itself is gone
    }
};

QTEST_GUILESS_MAIN(TestQueueLogic)
#include "tst_queue_logic.moc"
