/*
 * Runs ObjectDb against real SQLite files in a temporary directory, and also through Services,
 * which opens the same files the way the program does. Changes go through a block passed to
 * write(), and the tests then read back to see that a block took effect whole or not at all. One
 * ObjectDb is shared by the test functions, and init() reopens it on a file named after the
 * running function. Several tests close and reopen that file to tell what is stored from what is
 * only in memory. Expected warnings are announced before the call that logs them, since an
 * announced message that never comes fails the test.
 */
#include "do/download_do.h"
#include "db/object_db.h"
#include "platform/audio_player.h"
#include "main/services.h"
#include "menksoft/app_strings.h"
#include "util/toast_util.h"
#include "do/playing_do.h"
#include "bo/song_bo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

namespace {
DownloadDo download(const QString &id, int secondsAgo = 0)
{
    return DownloadDo(id, QStringLiteral("9") + id, QStringLiteral("name ") + id, QStringLiteral("singer"),
                      QStringLiteral("http://x/%1.mp3").arg(id), QStringLiteral("http://x/c.png"), 0,
                      QDateTime::currentDateTime().addSecs(-secondsAgo));
}
// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList ids(const QList<DownloadRef> &list)
{
    QStringList out;
    for (const auto &d : list)
        out << d->id();
    return out;
}
QStringList ids(const QList<PlayingDo> &list)
{
    QStringList out;
    for (const auto &p : list)
        out << p.id();
    return out;
}
// Text that does not parse gives an empty object, not an error, so a slip in a literal shows up
// later as missing fields.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
}

// What a later version of the program leaves: a schema number above this one's.
bool markAsWrittenByANewerVersion(const QString &file)
{
    bool ok = false;
    {
        // A connection name of its own keeps this handle apart from other connections. The inner
        // block ends the handle's life before removeDatabase(), which warns about a connection
        // still in use.
        auto raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(file);
        // user_version is a number in the SQLite file header, so the tables and their rows stay as
        // they were.
        ok = raw.open() && QSqlQuery(raw).exec(QStringLiteral("PRAGMA user_version = 99"));
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

class TestObjectDb : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_file;
    // Declared after m_dir and so destroyed before it: the directory is deleted only once this
    // object is gone.
    ObjectDb m_db;
    ObjectDb *db = &m_db;

private Q_SLOTS:
    // Runs before each test function and before each data row. Rows of one function share a file
    // name, so a later row finds the file the row before it left.
    void init()
    {
        db->close();
        m_file = m_dir.filePath(QStringLiteral("objects-%1.db").arg(QTest::currentTestFunction()));
        QVERIFY2(db->open(m_file), qPrintable(db->error()));
    }

    void firstRunIsEmpty()
    {
        QVERIFY(QFile::exists(m_file));
        QVERIFY(db->allPlaying().isEmpty());
        QVERIFY(db->downloadsNewestFirst().isEmpty());
        QVERIFY(db->findDownloads(QStringLiteral("1")).isEmpty());
    }

    void addFindDeleteAndTheKeyRule()
    {
        QVERIFY(db->write([&] { return db->addDownload(download("1")); }));
        QCOMPARE(db->findDownloads("1").size(), 1);
        // A second add of the same key fails and takes the whole block with it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot add download 1"));
        // "2" goes first so that there is something to undo. With "1" first, && would stop at the
        // refusal, "2" would never be added and the next check would prove nothing.
        QVERIFY(!db->write([&] { return db->addDownload(download("2")) && db->addDownload(download("1")); }));
        QVERIFY(db->findDownloads("2").isEmpty());
        // The id is a bound value, never part of the query text.
        QVERIFY(db->findDownloads(QStringLiteral("1' OR '1'='1")).isEmpty());
        QVERIFY(db->write([&] { return db->deleteDownload("1"); }));
        QVERIFY(db->findDownloads("1").isEmpty());
        // For writeValue the optional plays the part of the bool: a value is handed back to the
        // caller, an empty one means the block declined.
        QCOMPARE(db->writeValue<int>([] { return std::optional<int>(7); }), std::optional<int>(7));
        QVERIFY(!db->writeValue<int>([] { return std::optional<int>(); }));
    }

    void managedObjectsChangeOnlyOnCommit()
    {
        QVERIFY(db->write([&] { return db->addDownload(download("1")); }));
        const DownloadRef a = db->findDownloads("1").first();
        const DownloadRef b = db->downloadsNewestFirst().first();
        // Two different queries give the same object for one row, not two copies. That is why a
        // change made through a must later show through b.
        QCOMPARE(a.get(), b.get());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside|only inside"));
        QVERIFY(!db->setDownloadState(a, 2));
        // The setter runs inside a block here, but the block's result is false, so the object must
        // still hold its old state 0 afterwards.
        QVERIFY(!db->write([&] { return db->setDownloadState(a, 1) && false; }));
        QCOMPARE(a->state(), 0);
        QVERIFY(db->write([&] { return db->setDownloadState(a, 2) && db->setDownloadPath(a, "http://y/z.mp3"); }));
        // b was not fetched again; the commit itself has to bring the shared object up to date.
        QCOMPARE(b->state(), 2);
        QCOMPARE(b->path(), QStringLiteral("http://y/z.mp3"));
        // Reading through a reopened file shows that state 2 reached the disk and not just the
        // object in memory.
        db->close();
        QVERIFY(db->open(m_file));
        QCOMPARE(db->findDownloads("1").first()->state(), 2);
    }

    void liveResultIsNewestFirstAndFollowsCommits()
    {
        // Added oldest first, 60 and 30 seconds back, so the order of insertion is the reverse of
        // the order expected below.
        QVERIFY(
            db->write([&] { return db->addDownload(download("old", 60)) && db->addDownload(download("mid", 30)); }));
        QObject owner;
        auto *sub = db->subscribeDownloads(&owner);
        QSignalSpy spy(sub, &DownloadsSubscription::changed);
        QCOMPARE(spy.count(), 0); // never inside the subscribing call
        // The first result comes from the event loop, which wait() runs; this leaves a subscriber
        // time to connect before it arrives.
        QVERIFY(spy.wait(10000));
        QCOMPARE(ids(spy.last().first().value<QList<DownloadRef>>()), (QStringList{"mid", "old"}));
        QVERIFY(db->write([&] { return db->addDownload(download("new")); }));
        QVERIFY(spy.wait(10000));
        // The signal carries the whole list, not the difference, so the last one alone is enough
        // to compare.
        QCOMPARE(ids(spy.last().first().value<QList<DownloadRef>>()), (QStringList{"new", "mid", "old"}));
        // A failed write sends nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot add download new"));
        const int before = int(spy.count());
        QVERIFY(!db->write([&] { return db->addDownload(download("new")); }));
        // Nothing to wait for: the point is that no change is sent.
        QTest::qWait(50);
        QCOMPARE(int(spy.count()), before);
    }

    void queueKeepsItsOrderAcrossRestarts()
    {
        // The ids are deliberately out of alphabetical order: a read sorted by id would give a, b,
        // c. The last field covers its three cases: unset, true and false.
        const QList<PlayingDo> queue{PlayingDo("c", "", "C", "s"), PlayingDo("a", "1", "A", "s", true),
                                     PlayingDo("b", "2", "B", "s", false)};
        QVERIFY(db->write([&] { return db->deleteAllPlaying() && db->addPlaying(queue); }));
        db->close();
        QVERIFY(db->open(m_file));
        const QList<PlayingDo> back = db->allPlaying();
        QCOMPARE(ids(back), (QStringList{"c", "a", "b"}));
        QCOMPARE(back, queue);
        // Replacing it keeps the new order, not the old row order.
        const QList<PlayingDo> next{queue[2], queue[0]};
        // In the first queue c stood at 0 and b at 2, so positions kept from then would give c, b
        // instead of b, c.
        QVERIFY(db->write([&] { return db->deleteAllPlaying() && db->addPlaying(next); }));
        QCOMPARE(ids(db->allPlaying()), (QStringList{"b", "c"}));
        // Two entries with one id cannot be stored: the stored queue stays as it was.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot add queue entry a"));
        // The delete has already run when the second "a" is refused, so the old queue survives
        // only if the delete is rolled back too.
        QVERIFY(!db->write([&] { return db->deleteAllPlaying() && db->addPlaying({queue[1], queue[1]}); }));
        QCOMPARE(ids(db->allPlaying()), (QStringList{"b", "c"}));
    }

    // A long queue goes in many rows per statement: the order holds across the statements and
    // the remainder, and a row refused inside one is named and leaves the stored queue as it was.
    void aLongQueueKeepsItsOrderAndNamesARefusedRow()
    {
        // The ids fall from q250 to q0 while the position rises, so order by id cannot pass for
        // queue order. The flag is unset at 0, true at 1, false at 2, unset again at 3.
        QList<PlayingDo> queue;
        for (int i = 0; i < 251; ++i)
            queue << PlayingDo(QStringLiteral("q%1").arg(250 - i), QString::number(i), QStringLiteral("N"),
                               QStringLiteral("s"), i % 3 == 0 ? std::optional<bool>() : std::optional<bool>(i % 2));
        QVERIFY(db->write([&] { return db->deleteAllPlaying() && db->addPlaying(queue); }));
        QCOMPARE(db->allPlaying(), queue);

        QList<PlayingDo> refused = queue.mid(0, 150);
        // queue[10] is q240 (250 - 10), which already stands at index 10. Index 120 is therefore
        // the duplicate, and the warning has to name q240 from among 150 rows.
        refused[120] = queue[10];
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot add queue entry q240")));
        QVERIFY(!db->write([&] { return db->deleteAllPlaying() && db->addPlaying(refused); }));
        QCOMPARE(db->allPlaying(), queue);
    }

    // The queue written aside: off the calling thread, the newest list is what reads and a later
    // run see, and a list the table cannot take leaves the stored one and is told.
    void aQueueReplacedAsideIsTheNewestGiven()
    {
        QThread *caller = QThread::currentThread();
        // Counts runs on the calling thread: the comparison adds 1 there and 0 elsewhere. It is
        // atomic because the callables may run on another thread.
        QAtomicInt onCaller = 0;
        // Each callable holds its own copy of the rows, as it may run after the argument list is
        // gone. The counter is held by reference, so a callable must not outlive the test
        // function.
        auto rowsOf = [&](QList<PlayingDo> rows) {
            return [&onCaller, caller, rows] {
                onCaller.fetchAndAddRelaxed(QThread::currentThread() == caller);
                return rows;
            };
        };
        const QList<PlayingDo> first{PlayingDo("a", "1", "A", "s"), PlayingDo("b", "2", "B", "s", true)};
        QList<PlayingDo> last;
        for (int i = 0; i < 2000; ++i)
            last << PlayingDo(QString::number(i), QString::number(i), QStringLiteral("n"), QStringLiteral("s"));
        // Three replacements follow one another without waiting. The read after them must give the
        // 2000 rows of the last, whatever became of the two before it.
        db->replacePlayingAside(rowsOf(first));
        db->replacePlayingAside(rowsOf({first[1]}));
        db->replacePlayingAside(rowsOf(last));
        QCOMPARE(db->allPlaying(), last);
        QCOMPARE(onCaller.loadRelaxed(), 0);

        db->replacePlayingAside(rowsOf(first));
        db->close(); // what was given is written before the file closes
        QVERIFY(db->open(m_file));
        QCOMPARE(db->allPlaying(), first);

        // replacePlayingAside() returns before the outcome is known, so a refusal is told by this
        // signal and wait() runs the event loop until it comes.
        QSignalSpy refused(db, &ObjectDb::writeFailed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the queue could not be stored"));
        // The ids are 0, 1, 0, so the third row repeats the first and the error names entry 0.
        db->replacePlayingAside(rowsOf({last[0], last[1], last[0]}));
        QVERIFY(refused.wait());
        QVERIFY(db->error().contains(QStringLiteral("queue entry 0")));
        QCOMPARE(db->allPlaying(), first);
    }

    void aNewerFileIsRefusedAndLeftAlone()
    {
        db->close();
        QVERIFY(markAsWrittenByANewerVersion(m_file));
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Taken after the version is changed, so the comparison below covers just what the refused
        // open might do to the file.
        const QByteArray before = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        f.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("newer version"));
        QVERIFY(!db->open(m_file));
        QVERIFY(db->error().contains(QStringLiteral("newer version")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
        // Not a database at all.
        QFile junk(m_dir.filePath("junk.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // These bytes lack the header of an SQLite file. The two wordings allowed above leave open
        // at which step that is noticed.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a readable database|cannot open"));
        QVERIFY(!db->open(junk.fileName()));
    }

    // A database that cannot be opened (here a newer one) is told once when the window shows,
    // not again for each write that follows; a write the block itself declines is no refusal.
    void aRefusedDatabaseIsToldOnce()
    {
        QSignalSpy refused(db, &ObjectDb::writeFailed);
        // The block's own false is an answer, not a storage failure, so writeFailed stays silent.
        QVERIFY(!db->write([] { return false; }));
        QCOMPARE(refused.size(), 0);
        db->close();
        QVERIFY(markAsWrittenByANewerVersion(m_file));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the database is not open"));
        QVERIFY(!db->write([&] { return db->addPlaying({PlayingDo("1", "1", "A", "s")}); }));
        QCOMPARE(refused.size(), 1);

        ServicesConfig config;
        config.databasePath = m_file;
        // The services are given no player, since this test needs only their database and toasts.
        config.makePlayer = [] { return static_cast<AudioPlayer *>(nullptr); };
        Services services(config);
        QStringList told;
        connect(services.toasts(), &ToastUtil::toastRequested, this, [&](const QString &t) { told << t; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("newer version"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("unavailable"));
        // The refusal happens before anyone could show it, so it has to be remembered until
        // startStorageNotices() is called.
        QVERIFY(!services.openDatabase());
        QVERIFY(told.isEmpty()); // no window yet
        services.startStorageNotices();
        QCOMPARE(told, QStringList{Strings::get(QStringLiteral("cannot_save"))});
        ObjectDb *unopened = services.db();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the database is not open"));
        // Still refused and logged, but the count of toasts stays at 1.
        QVERIFY(!unopened->write([&] { return unopened->addPlaying({PlayingDo("1", "1", "A", "s")}); }));
        QCOMPARE(told.size(), 1);
    }

    // An unreadable file or one with other tables' columns is not opened (nor switched to WAL);
    // the program keeps it aside and starts a new database, so the run can save.
    void aDamagedFileIsKeptAsideAndANewOneStarted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("half a file") << "half";
        QTest::newRow("other columns") << "foreign";
    }
    void aDamagedFileIsKeptAsideAndANewOneStarted()
    {
        QFETCH(QString, kind);
        QVERIFY(db->write([&] { return db->addPlaying({PlayingDo("1", "1", "A", "s")}); }));
        db->close();
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (kind == QLatin1String("random")) {
            // A fixed pattern despite the row's name, so a failure can be repeated: byte 0 becomes
            // 13, byte 1 becomes 7932 % 251 = 151. The SQLite header is overwritten with the rest.
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 7919 + 13) % 251);
        } else if (kind == QLatin1String("half")) {
            // The header survives the cut but speaks of more pages than are left, so looking at
            // the first bytes alone would not reveal the damage.
            bytes.truncate(bytes.size() / 2);
        }
        if (kind == QLatin1String("foreign")) {
            // The old file must go first, or CREATE TABLE would meet the table already there. The
            // result is a sound SQLite file whose PlayingDo has other columns.
            QFile::remove(m_file);
            auto raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(m_file);
            QVERIFY(raw.open());
            QVERIFY(QSqlQuery(raw).exec(QStringLiteral("CREATE TABLE PlayingDo (song TEXT, position INTEGER)")));
            raw.close();
            // Lets go of the handle before the connection is removed, as the inner block does in
            // markAsWrittenByANewerVersion().
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
        }
        // SQLite would apply a leftover write-ahead log to the file and could undo the damage.
        // When there is none, remove() just returns false.
        QFile::remove(m_file + QStringLiteral("-wal"));
        QFile::remove(m_file + QStringLiteral("-shm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read back from the disk because in the "foreign" case bytes still holds the old
        // database, not the file just made.
        const QByteArray damaged = file.readAll();
        file.close();

        // The database alone: refused, marked damaged, the file untouched (no WAL switch).
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("not a readable database|not this program's database")));
        QVERIFY(!db->open(m_file));
        QVERIFY(db->damaged());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        file.close();

        // The program: the file kept aside byte for byte, a new database that saves.
        ServicesConfig config;
        config.databasePath = m_file;
        config.makePlayer = [] { return static_cast<AudioPlayer *>(nullptr); };
        Services services(config);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("not a readable database|not this program's database")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("kept as .*damaged-")));
        QVERIFY(services.openDatabase());
        QVERIFY(services.databaseStartedAfresh());
        // The name set aside is the database's own plus ".damaged-" and an ending that the test
        // leaves open, so it is found by pattern.
        const QStringList aside = QDir(m_dir.path())
                                      .entryList({QFileInfo(m_file).fileName() + QStringLiteral(".damaged-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(m_dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        ObjectDb *fresh = services.db();
        QVERIFY(fresh->write([&] { return fresh->addPlaying({PlayingDo("2", "2", "B", "s")}); }));
        // One row, not two: entry "1" stayed in the file set aside and was not carried over.
        QCOMPARE(fresh->allPlaying().size(), 1);
        kept.close();
        // The next data row uses the same file name and expects exactly one kept file, so this one
        // must not remain. It is closed first because Windows does not delete an open file.
        QFile::remove(kept.fileName());
    }

    void conversions()
    {
        const SongBo numberIds = SongBo::fromJson(obj(R"({"id":"1","ids":12345,"name":"n","sn":"s"})")).value();
        // The JSON has ids as a number, but the queue entry holds it as text.
        QCOMPARE(numberIds.toPlayingDo().ids(), QStringLiteral("12345"));
        const SongBo noIds = SongBo::fromJson(obj(R"({"id":"1","name":"n","sn":"s","vip":1})")).value();
        QCOMPARE(noIds.toPlayingDo().ids(), QString());
        QCOMPARE(noIds.toPlayingDo().vip(), std::optional<bool>(true));
        // A flag that was never given stays unset on the way back and does not turn into false.
        QCOMPARE(PlayingDo("1", "", "n", "s").toSongBo().vip, std::nullopt);

        // (No raw string here: moc reads the "//" of an address in one as a comment.)
        const auto detail = SongDetailBo::fromJson(
            obj("{\"id\":\"1\",\"ids\":12345,\"name\":\"n\",\"sn\":\"s\","
                "\"photos\":\"http://c\",\"path\":\"http://a/b.mp3\",\"lrc\":\"[00:01]x\"}"));
        const auto d = detail.value().toDownload();
        QVERIFY(d.isOk());
        QCOMPARE(d.value().ids(), QStringLiteral("12345"));
        QCOMPARE(d.value().state(), 0);
        // The creation time is taken at the conversion, not from the JSON, so it is compared with
        // now and given a few seconds of leeway.
        QVERIFY(qAbs(d.value().createTime().secsTo(QDateTime::currentDateTime())) < 5);
        const SongDetailBo back = d.value().toSongDetail();
        QCOMPARE(back.path, std::optional<QString>(QStringLiteral("http://a/b.mp3")));
        QCOMPARE(back.lrc, std::optional<QString>(QStringLiteral("[00:01]x")));
        // The JSON had neither field, and the way through a download and back must not make one
        // up.
        QVERIFY(!back.listingpay && !back.vip);
        // The comparison stops before the creation time, whose text differs from run to run.
        QVERIFY(
            d.value().toString().startsWith(QStringLiteral("_DownloadDo{id: 1, ids: 12345, name: n, singer: s, path: "
                                                           "http://a/b.mp3, cover: http://c, state: 0, createTime: ")));
        for (const char *json :
             {R"({"id":"1","name":"n","sn":"s","photos":"c"})", R"({"id":"1","name":"n","sn":"s","path":"p"})"})
            QVERIFY(!SongDetailBo::fromJson(obj(json)).value().toDownload().isOk());
    }
};

// Runs the tests under a QCoreApplication: no display is needed, yet there is an event loop for
// the signal waits above.
QTEST_GUILESS_MAIN(TestObjectDb)
#include "tst_object_db.moc"
