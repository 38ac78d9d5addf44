#include "db/object_db.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <span>

Q_LOGGING_CATEGORY(lcDb, "varuno.db")

namespace {
const QString connectionName = QStringLiteral("varuno_objects");
const QString timeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

void bindPlaying(QSqlQuery &q, int first, const PlayingDo &p)
{
    q.bindValue(first, p.id());
    q.bindValue(first + 1, p.ids());
    q.bindValue(first + 2, p.name());
    q.bindValue(first + 3, p.singer());
    q.bindValue(first + 4, p.vip() ? QVariant(int(*p.vip())) : QVariant(QMetaType(QMetaType::Int)));
}

// Adds rows one statement each; empty, or why a row was refused.
QString insertEachPlaying(const QSqlDatabase &db, std::span<const PlayingDo> songs)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO PlayingDo (id, ids, name, singer, vip) VALUES (?, ?, ?, ?, ?)")))
        return q.lastError().text();
    for (const PlayingDo &p : songs) {
        bindPlaying(q, 0, p);
        if (!q.exec())
            return QStringLiteral("cannot add queue entry %1: %2").arg(p.id(), q.lastError().text());
    }
    return {};
}

// Adds the queue's rows through one connection; empty, or why a row was refused. Many rows go
// in one statement: a statement per row cost more than SQLite's own work on a long queue.
QString insertPlaying(const QSqlDatabase &db, const QList<PlayingDo> &songs)
{
    constexpr qsizetype batch = 100;
    QString sql = QStringLiteral("INSERT INTO PlayingDo (id, ids, name, singer, vip) VALUES (?, ?, ?, ?, ?)");
    for (qsizetype r = 1; r < batch; ++r)
        sql += QStringLiteral(", (?, ?, ?, ?, ?)");
    const std::span<const PlayingDo> all(songs.constData(), size_t(songs.size()));
    QSqlQuery q(db);
    if (songs.size() >= batch && !q.prepare(sql))
        return q.lastError().text();
    qsizetype start = 0;
    for (; songs.size() - start >= batch; start += batch) {
        for (qsizetype r = 0; r < batch; ++r)
            bindPlaying(q, int(r * 5), songs.at(start + r));
        // A refused statement leaves nothing behind; taken row by row it names the row.
        if (!q.exec()) {
            const QString why = insertEachPlaying(db, all.subspan(size_t(start), size_t(batch)));
            if (!why.isEmpty())
                return why;
        }
    }
    return insertEachPlaying(db, all.subspan(size_t(start)));
}
}

// Writes the play queue with a connection of its own. SQLite's WAL journal lets the window
// thread's connection read meanwhile; a write of its own waits out this one (the driver's busy
// timeout).
class PlayingWriter : public QThread
{
public:
    // The connection name contains this object's address, so it differs from the window thread's
    // connection and from that of another living writer.
    PlayingWriter(QString path, ObjectDb *owner)
        : m_path(std::move(path)), m_owner(owner),
          m_connection(QStringLiteral("varuno_queue_%1").arg(quintptr(this), 0, 16))
    {
        setObjectName(QStringLiteral("queue writer"));
    }

    void give(std::function<QList<PlayingDo>()> rows)
    {
        QMutexLocker lock(&m_mutex);
        // Overwrites a list the thread has not taken yet; that is how older lists are skipped.
        m_next = std::move(rows);
        ++m_given;
        m_wake.wakeAll();
    }

    void waitUntilWritten()
    {
        QMutexLocker lock(&m_mutex);
        // The loop copes with wakeups that come too early, and isRunning() ends it when no thread
        // is left to settle the rest.
        while (m_written < m_given && isRunning())
            m_done.wait(&m_mutex);
    }

    // Writes what was given, then ends.
    void stop()
    {
        {
            // Set under the mutex so that the thread cannot miss the wakeup between its check and
            // its wait. The lock must be gone before wait(), because run() needs it to finish.
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_wake.wakeAll();
        }
        wait();
    }

protected:
    void run() override
    {
        {
            // Opened inside run() because a Qt database connection may be used only by the thread
            // that created it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(m_path);
            const bool opened = db.open();
            for (;;) {
                std::function<QList<PlayingDo>()> rows;
                quint64 taken = 0;
                {
                    QMutexLocker lock(&m_mutex);
                    while (!m_next && !m_stopping)
                        m_wake.wait(&m_mutex);
                    // Reached without a list only when stopping, so a list still pending at stop()
                    // is written before the loop ends.
                    if (!m_next)
                        break;
                    rows = std::move(m_next);
                    // A moved-from std::function has no specified state; without this reset the
                    // loop could take it for another list.
                    m_next = nullptr;
                    // Read under the same lock as the list. If lists 2 and 3 arrive while list 1
                    // is written, the next pass takes list 3 with taken = 3, and m_written goes
                    // from 1 to 3.
                    taken = m_given;
                }
                // Runs without the lock, so give() does not wait for the rows to be built or
                // stored. If the connection did not open, rows is not called and the list is
                // refused with the open error.
                const QString why = opened ? write(db, rows()) : db.lastError().text();
                {
                    QMutexLocker lock(&m_mutex);
                    // A refused list counts as settled too; otherwise waitUntilWritten() would not
                    // return.
                    m_written = taken;
                    m_done.wakeAll();
                }
                if (!why.isEmpty()) {
                    const QString message = QStringLiteral("the queue could not be stored in %1: %2").arg(m_path, why);
                    // Queued to the owner's thread, because fail() changes fields of ObjectDb that
                    // no mutex guards.
                    QMetaObject::invokeMethod(
                        m_owner,
                        [owner = m_owner, message] {
                        owner->fail(message);
                        Q_EMIT owner->writeFailed(message);
                        },
                        Qt::QueuedConnection);
                }
            }
            db.close();
        }
        // The handle db had to go out of scope first: a connection must not be removed while a
        // handle to it exists.
        QSqlDatabase::removeDatabase(m_connection);
        QMutexLocker lock(&m_mutex);
        m_written = m_given;
        m_done.wakeAll();
    }

private:
    static QString write(QSqlDatabase &db, const QList<PlayingDo> &rows)
    {
        // Clearing and refilling share one transaction, so a reader sees the old queue or the new
        // one, and a refused row leaves the old one in place.
        if (!db.transaction())
            return db.lastError().text();
        QSqlQuery clear(db);
        bool ok = clear.exec(QStringLiteral("DELETE FROM PlayingDo"));
        QString why = ok ? QString() : clear.lastError().text();
        if (ok)
            why = insertPlaying(db, rows);
        ok = ok && why.isEmpty();
        if (ok && !db.commit()) {
            ok = false;
            why = db.lastError().text();
        }
        if (!ok)
            db.rollback();
        return why;
    }

    const QString m_path;
    ObjectDb *const m_owner;
    const QString m_connection;
    // Guards m_next, both counters and m_stopping.
    QMutex m_mutex;
    QWaitCondition m_wake, m_done;
    std::function<QList<PlayingDo>()> m_next;
    quint64 m_given = 0, m_written = 0;
    bool m_stopping = false;
};

ObjectDb::ObjectDb(QObject *parent) : QObject(parent)
{
}

ObjectDb::~ObjectDb()
{
    // Ends the writer thread while the members it uses still exist; a QThread must not be
    // destroyed while running.
    close();
}

// Returns false so that callers can report and leave in one statement. Inside write() it also
// marks the transaction as failed, so it is rolled back even if the block ignores the result and
// returns true.
bool ObjectDb::fail(const QString &what)
{
    m_error = what;
    qCWarning(lcDb).noquote() << what;
    if (m_inWrite)
        m_writeFailed = true;
    return false;
}

bool ObjectDb::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        return fail(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
    return true;
}

bool ObjectDb::open(const QString &path)
{
    close();
    m_path = path;
    if (m_path.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        m_path = dir + QStringLiteral("/varuno.db");
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    m_db.setDatabaseName(m_path);
    if (!m_db.open())
        return fail(QStringLiteral("cannot open the database %1: %2").arg(m_path, m_db.lastError().text()));

    m_damaged = false;
    QSqlQuery version(m_db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        const QString why = version.lastError().text();
        close();
        m_damaged = true;
        return fail(QStringLiteral("%1 is not a readable database: %2").arg(m_path, why));
    }
    const int stored = version.value(0).toInt();
    version.finish(); // an open statement would hold a transaction
    // A new file reads as 0 and passes, as does the current 1; a stored 2 is refused without being
    // marked damaged.
    if (stored > schemaVersion) {
        close();
        return fail(QStringLiteral("%1 was written by a newer version of the program (schema %2, this one "
                                   "knows %3); it is left untouched")
                        .arg(m_path)
                        .arg(stored)
                        .arg(schemaVersion));
    }
    // Checked before anything is written to it (the journal mode included).
    const QString unusable = whyUnusable();
    if (!unusable.isEmpty()) {
        close();
        m_damaged = true;
        return fail(QStringLiteral("%1 is not this program's database: %2").arg(m_path, unusable));
    }
    // Each step runs only if the one before it worked, and the version is stamped last, when both
    // tables exist.
    const bool ok = exec(QStringLiteral("PRAGMA journal_mode=WAL"))
        && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS DownloadDo ("
                               "id TEXT PRIMARY KEY NOT NULL, ids TEXT NOT NULL, name TEXT NOT NULL, "
                               "singer TEXT NOT NULL, path TEXT NOT NULL, cover TEXT NOT NULL, lrc TEXT, "
                               "state INTEGER NOT NULL, create_time TEXT NOT NULL)"))
        && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS PlayingDo ("
                               "id TEXT PRIMARY KEY NOT NULL, ids TEXT NOT NULL, name TEXT NOT NULL, "
                               "singer TEXT NOT NULL, vip INTEGER)"))
        && exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
    if (!ok) {
        close();
        return false;
    }
    // Set only at the very end, so that reads and writes refuse a file that failed a check.
    m_open = true;
    return true;
}

QString ObjectDb::whyUnusable()
{
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
        return check.lastError().text();
    // quick_check answers with a single "ok" or with rows of problems, of which the first is
    // enough as a reason.
    if (check.value(0).toString() != QLatin1String("ok"))
        return check.value(0).toString();
    check.finish();
    const std::pair<const char *, QStringList> tables[] = {
        {"DownloadDo", {"id", "ids", "name", "singer", "path", "cover", "lrc", "state", "create_time"}},
        {"PlayingDo", {"id", "ids", "name", "singer", "vip"}}};
    for (const auto &[table, expected] : tables) {
        QSqlQuery info(m_db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
            return info.lastError().text();
        QStringList columns;
        while (info.next())
            columns << info.value(1).toString();
        // A table that does not exist yet yields no columns and is accepted, since open() creates
        // it. For an existing one the order of the columns counts as well as their names.
        if (!columns.isEmpty() && columns != expected)
            return QStringLiteral("the table %1 has the columns %2").arg(QLatin1String(table), columns.join(u','));
    }
    return {};
}

QString ObjectDb::moveAside()
{
    close();
    const QString kept = m_path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(m_path, kept))
        return {};
    // SQLite finds these files by the database's name. Left behind, they could be taken for the
    // journal of a new database at the old path.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString part = m_path + QLatin1String(suffix);
        if (QFile::exists(part))
            QFile::rename(part, kept + QLatin1String(suffix));
    }
    return kept;
}

void ObjectDb::stopPlayingWriter()
{
    if (m_playingWriter) {
        m_playingWriter->stop();
        m_playingWriter.reset();
    }
}

void ObjectDb::replacePlayingAside(std::function<QList<PlayingDo>()> rows)
{
    if (!m_open) {
        fail(QStringLiteral("the database is not open"));
        Q_EMIT writeFailed(m_error);
        return;
    }
    // Made on first use and kept until close(), so later lists share one thread and connection.
    if (!m_playingWriter) {
        m_playingWriter = std::make_unique<PlayingWriter>(m_path, this);
        m_playingWriter->start(QThread::LowPriority);
    }
    m_playingWriter->give(std::move(rows));
}

void ObjectDb::waitForPlayingAside()
{
    if (m_playingWriter)
        m_playingWriter->waitUntilWritten();
}

void ObjectDb::close()
{
    // What was given to the writer is written before the file can be moved or reopened.
    stopPlayingWriter();
    m_open = false;
    // Objects handed out earlier live on with their holders, but reads after the next open()
    // create new ones.
    m_live.clear();
    if (m_db.isValid()) {
        m_db.close();
        // Drops this object's own handle, which removeDatabase() requires.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
}

bool ObjectDb::write(const std::function<bool()> &block)
{
    if (!m_open) {
        fail(QStringLiteral("the database is not open"));
        Q_EMIT writeFailed(m_error);
        return false;
    }
    // fail() marks the outer write as failed here, so a nested call undoes the outer one too.
    if (m_inWrite)
        return fail(QStringLiteral("write transactions do not nest"));
    if (!m_db.transaction()) {
        fail(QStringLiteral("cannot start a transaction: ") + m_db.lastError().text());
        Q_EMIT writeFailed(m_error);
        return false;
    }
    m_inWrite = true;
    m_writeFailed = false;
    m_onCommit.clear();
    bool ok = false;
    try {
        ok = block();
    } catch (...) {
        ok = false;
        qCWarning(lcDb) << "a write block threw; nothing of it is kept";
    }
    // Tells a refusal by the database from a block that merely returned false: both roll back, but
    // only the refusal emits writeFailed.
    bool refused = m_writeFailed;
    ok = ok && !m_writeFailed;
    if (ok && !m_db.commit()) {
        fail(QStringLiteral("commit failed: ") + m_db.lastError().text());
        ok = false;
        refused = true;
    }
    if (!ok)
        m_db.rollback();
    m_inWrite = false;
    const auto applies = std::move(m_onCommit);
    m_onCommit.clear();
    if (ok) {
        // Managed objects change only once the change is committed.
        for (const auto &apply : applies)
            apply();
        if (m_downloadsTouched)
            scheduleDownloadsEvent();
    }
    // Cleared after a rollback too, so the next write does not announce changes that were not
    // kept.
    m_downloadsTouched = false;
    // Emitted when m_inWrite is already false, so a connected slot may start another write().
    if (refused)
        Q_EMIT writeFailed(m_error);
    return ok;
}

bool ObjectDb::addDownload(const DownloadDo &d)
{
    if (!m_inWrite)
        return fail(QStringLiteral("addDownload outside a write transaction"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("INSERT INTO DownloadDo (id, ids, name, singer, path, cover, lrc, state, create_time) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(d.id());
    q.addBindValue(d.ids());
    q.addBindValue(d.name());
    q.addBindValue(d.singer());
    q.addBindValue(d.path());
    q.addBindValue(d.cover());
    q.addBindValue(d.lrc() ? QVariant(*d.lrc()) : QVariant(QMetaType(QMetaType::QString)));
    q.addBindValue(d.state());
    q.addBindValue(d.createTime().toString(timeFormat));
    if (!q.exec())
        return fail(QStringLiteral("cannot add download %1: %2").arg(d.id(), q.lastError().text()));
    m_downloadsTouched = true;
    return true;
}

bool ObjectDb::deleteDownload(const QString &id)
{
    if (!m_inWrite)
        return fail(QStringLiteral("deleteDownload outside a write transaction"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM DownloadDo WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec())
        return fail(QStringLiteral("cannot delete download %1: %2").arg(id, q.lastError().text()));
    // Forgotten only on commit, so that after a rollback the id still leads to the same shared
    // object. Deleting an id that has no row also succeeds.
    m_onCommit << [this, id] { m_live.remove(id); };
    m_downloadsTouched = true;
    return true;
}

bool ObjectDb::setDownloadState(const DownloadRef &download, int state)
{
    if (!m_inWrite)
        return fail(QStringLiteral("a download's state may change only inside a write transaction"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE DownloadDo SET state = ? WHERE id = ?"));
    q.addBindValue(state);
    q.addBindValue(download->id());
    if (!q.exec())
        return fail(QStringLiteral("cannot set the state of %1: %2").arg(download->id(), q.lastError().text()));
    // Runs after the commit and is dropped on a rollback. The captured reference keeps the object
    // alive until then.
    m_onCommit << [download, state] { download->m_state = state; };
    m_downloadsTouched = true;
    return true;
}

bool ObjectDb::setDownloadPath(const DownloadRef &download, const QString &path)
{
    if (!m_inWrite)
        return fail(QStringLiteral("a download's path may change only inside a write transaction"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE DownloadDo SET path = ? WHERE id = ?"));
    q.addBindValue(path);
    q.addBindValue(download->id());
    if (!q.exec())
        return fail(QStringLiteral("cannot set the path of %1: %2").arg(download->id(), q.lastError().text()));
    m_onCommit << [download, path] { download->m_path = path; };
    m_downloadsTouched = true;
    return true;
}

DownloadRef ObjectDb::managed(const DownloadDo &row)
{
    // While anyone holds the object for an id, reads return that same one; once it has expired,
    // lock() gives null and a new object takes its place in the map.
    if (auto existing = m_live.value(row.id()).lock()) {
        // Committed values are already in the shared object; refresh it all the same.
        *existing = row;
        return existing;
    }
    auto ref = std::make_shared<DownloadDo>(row);
    m_live.insert(row.id(), ref);
    return ref;
}

namespace {
DownloadDo rowOf(const QSqlQuery &q)
{
    const QVariant lrc = q.value(6);
    return DownloadDo(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toString(), q.value(7).toInt(),
                      QDateTime::fromString(q.value(8).toString(), timeFormat),
                      lrc.isNull() ? std::nullopt : std::optional<QString>(lrc.toString()));
}
// rowOf() reads by position in this order, with lrc at 6, state at 7 and create_time at 8, so both
// must change together.
const char *downloadColumns = "id, ids, name, singer, path, cover, lrc, state, create_time";
}

QList<DownloadRef> ObjectDb::findDownloads(const QString &id)
{
    QList<DownloadRef> out;
    // An empty result can mean no match, a closed database or a failed query; only the last sets
    // error().
    if (!m_open)
        return out;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT %1 FROM DownloadDo WHERE id = ?").arg(QLatin1String(downloadColumns)));
    q.addBindValue(id);
    if (!q.exec()) {
        fail(q.lastError().text());
        return out;
    }
    while (q.next())
        out << managed(rowOf(q));
    return out;
}

QList<DownloadRef> ObjectDb::downloadsNewestFirst()
{
    QList<DownloadRef> out;
    if (!m_open)
        return out;
    QSqlQuery q(m_db);
    // rowid decides between equal times: of rows 4 and 5 created in the same millisecond, 5 comes
    // first.
    if (!q.exec(QStringLiteral("SELECT %1 FROM DownloadDo ORDER BY create_time DESC, rowid DESC")
                    .arg(QLatin1String(downloadColumns)))) {
        fail(q.lastError().text());
        return out;
    }
    while (q.next())
        out << managed(rowOf(q));
    return out;
}

DownloadsSubscription *ObjectDb::subscribeDownloads(QObject *owner)
{
    auto *sub = new DownloadsSubscription(owner);
    m_subscriptions << sub;
    QPointer<DownloadsSubscription> guard(sub);
    // The zero delay gives the caller time to connect to changed(). With sub as context, the timer
    // does nothing once the subscription is gone.
    QTimer::singleShot(0, sub, [this, guard] {
        if (guard)
            Q_EMIT guard->changed(downloadsNewestFirst());
    });
    return sub;
}

void ObjectDb::scheduleDownloadsEvent()
{
    // Several commits before the event loop runs again lead to one event, which reads the list
    // when it fires.
    if (m_eventScheduled)
        return;
    m_eventScheduled = true;
    QTimer::singleShot(0, this, &ObjectDb::emitDownloads);
}

void ObjectDb::emitDownloads()
{
    // Cleared before emitting, so a write made by a slot schedules an event of its own.
    m_eventScheduled = false;
    m_subscriptions.removeAll(nullptr);
    if (m_subscriptions.isEmpty())
        return;
    const QList<DownloadRef> all = downloadsNewestFirst();
    for (const auto &sub : std::as_const(m_subscriptions)) {
        if (sub)
            Q_EMIT sub->changed(all);
    }
}

QList<PlayingDo> ObjectDb::allPlaying()
{
    QList<PlayingDo> out;
    if (!m_open)
        return out;
    waitForPlayingAside();
    QSqlQuery q(m_db);
    // The table has no position column; the order of insertion, kept by rowid, is the order of the
    // queue.
    if (!q.exec(QStringLiteral("SELECT id, ids, name, singer, vip FROM PlayingDo ORDER BY rowid"))) {
        fail(q.lastError().text());
        return out;
    }
    while (q.next()) {
        const QVariant vip = q.value(4);
        out << PlayingDo(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         vip.isNull() ? std::nullopt : std::optional<bool>(vip.toInt() != 0));
    }
    return out;
}

bool ObjectDb::addPlaying(const QList<PlayingDo> &songs)
{
    if (!m_inWrite)
        return fail(QStringLiteral("addPlaying outside a write transaction"));
    const QString why = insertPlaying(m_db, songs);
    // Passing the reason to fail() makes the surrounding write() roll back.
    return why.isEmpty() || fail(why);
}

bool ObjectDb::deleteAllPlaying()
{
    if (!m_inWrite)
        return fail(QStringLiteral("deleteAllPlaying outside a write transaction"));
    return exec(QStringLiteral("DELETE FROM PlayingDo"));
}
