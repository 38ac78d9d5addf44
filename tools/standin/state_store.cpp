/*
 * Keeps users, tokens, albums, favourites, purchases and settings in one SQLite database. open()
 * has to come first: it sets the catalogue pointer, creates the tables and seeds the users; the
 * other methods then run one or a few statements on the named connection. Failed reads come back
 * as empty values, the same as no result. Album ids are integers in the albums table but text in
 * album_songs and favourites, which also serve ids that have no albums row.
 */
#include "standin/state_store.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Tokens are stored as the hex form of their SHA-256 hash, 64 characters long. Issuing and looking
// up must both go through here, or no token would be found again.
QByteArray tokenHash(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// Placeholders are filled by position, so the addBindValue() calls after this must follow the
// order of the question marks. A statement that fails to prepare shows up as a failed exec().
QSqlQuery prepared(const QString &connection, const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    query.prepare(sql);
    return query;
}

} // namespace

// Qt keeps connections by name for the whole process; the random part stops two stores from taking
// over each other's connection.
StateStore::StateStore() : m_connection(QStringLiteral("standin-%1").arg(QUuid::createUuid().toString(QUuid::Id128)))
{
}

StateStore::~StateStore()
{
    {
        // The inner scope ends the life of this handle before removeDatabase(), which complains
        // about a connection still in use. Passing false avoids opening the database just to close
        // it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool StateStore::exec(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    return query.exec(sql);
}

bool StateStore::open(const QString &path, const Catalogue &catalogue, QString &error)
{
    // Only the address is kept, so the catalogue must outlive the store. seed(), ensureUser() and
    // buy() read it.
    m_catalogue = &catalogue;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        error = db.lastError().text();
        return false;
    }
    // Existing tables are left as they are, so a column added here does not reach a database made
    // earlier. The primary keys of album_songs and favourites do the work against duplicates:
    // inserts elsewhere rely on them to ignore a repeated song or mark.
    const char *schema[] = {
        "PRAGMA journal_mode=WAL",
        "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, name TEXT NOT NULL, photos TEXT NOT NULL,"
        " sex TEXT, vip INTEGER NOT NULL DEFAULT 0, homedown TEXT, membertime TEXT, songcount TEXT)",
        "CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, userid TEXT NOT NULL, created TEXT)",
        "CREATE TABLE IF NOT EXISTS albums (id INTEGER PRIMARY KEY, userid TEXT NOT NULL, name TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS album_songs (albumid TEXT NOT NULL, userid TEXT NOT NULL,"
        " songid TEXT NOT NULL, added INTEGER NOT NULL, PRIMARY KEY (albumid, userid, songid))",
        "CREATE TABLE IF NOT EXISTS favourites (userid TEXT NOT NULL, albumid TEXT NOT NULL,"
        " PRIMARY KEY (userid, albumid))",
        "CREATE TABLE IF NOT EXISTS purchases (id INTEGER PRIMARY KEY, userid TEXT NOT NULL,"
        " package TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    };
    for (const char *sql : schema) {
        if (!exec(QString::fromLatin1(sql))) {
            error = QSqlDatabase::database(m_connection).lastError().text();
            return false;
        }
    }
    seed();
    return true;
}

void StateStore::seed()
{
    for (const UserSeed &seed : m_catalogue->users) {
        // A user already in the table is ignored, so changes made in earlier runs survive a
        // restart. The affected row count is then 0, which also keeps the purchases below from
        // being added again.
        QSqlQuery query = prepared(
            m_connection,
            "INSERT OR IGNORE INTO users (id, name, photos, sex, vip, homedown, membertime, songcount)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        query.addBindValue(seed.id);
        query.addBindValue(seed.name);
        query.addBindValue(QStringLiteral("avatars/user_%1.png").arg(seed.id));
        query.addBindValue(seed.sex);
        query.addBindValue(seed.vip);
        query.addBindValue(seed.homedown);
        query.addBindValue(seed.membertime);
        query.addBindValue(seed.songcount);
        query.exec();
        // A member starts with a purchase history: an old package and the one in force.
        if (query.numRowsAffected() > 0 && seed.vip == 1 && m_catalogue->packages.size() >= 2) {
            // Each purchase replaces the seeded membertime with a date counted from today. With
            // three packages the first gives 1 month and the last 12, so the order matters: the
            // member ends up with 12 months.
            buy(seed.id, m_catalogue->packages.first().id);
            buy(seed.id, m_catalogue->packages.last().id);
        }
    }
}

bool StateStore::reset()
{
    // The tables stay and only their rows go, including tokens and settings, so open sessions end
    // and the version answer returns to its default. Users must be emptied before seed(), which
    // would otherwise keep the changed rows. A failure returns at once, with the earlier tables
    // already emptied and nothing seeded.
    for (const char *table : {"users", "tokens", "albums", "album_songs", "favourites", "purchases", "settings"}) {
        if (!exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))))
            return false;
    }
    seed();
    return true;
}

std::optional<StateStore::User> StateStore::user(const QString &id) const
{
    QSqlQuery query = prepared(
        m_connection, "SELECT id, name, photos, sex, vip, homedown, membertime, songcount FROM users WHERE id = ?");
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    // The values follow the column order of the SELECT, so both must change together. NULL
    // columns, as ensureUser() leaves for homedown, membertime and songcount, read as empty text.
    return User{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                query.value(3).toString(), query.value(4).toInt(),    query.value(5).toString(),
                query.value(6).toString(), query.value(7).toString()};
}

StateStore::User StateStore::ensureUser(const QString &id)
{
    if (auto existing = user(id))
        return *existing;
    // A user made up by a test borrows a catalogue user's name.
    const QString name = m_catalogue->users.isEmpty() ? id : m_catalogue->users.last().name;
    // The new user has vip 0 and no purchases, so it starts as a non-member.
    QSqlQuery query = prepared(
        m_connection, "INSERT INTO users (id, name, photos, sex, vip) VALUES (?, ?, 'avatars/user.png', '1', 0)");
    query.addBindValue(id);
    query.addBindValue(name);
    query.exec();
    return *user(id);
}

bool StateStore::setMembership(const QString &userId, int vip, const QString &membertime, const QString &songcount)
{
    QSqlQuery query = prepared(m_connection, "UPDATE users SET vip = ?, membertime = ?, songcount = ? WHERE id = ?");
    query.addBindValue(vip);
    query.addBindValue(membertime);
    query.addBindValue(songcount);
    query.addBindValue(userId);
    // An unknown user matches no row and gives false. Writing the same values again still counts
    // as one row in SQLite.
    return query.exec() && query.numRowsAffected() == 1;
}

QString StateStore::issueToken(const QString &userId)
{
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange() counts in 32-bit words: 32 bytes are 8 words, and the hex text has 64
    // characters. The returned token is the one readable copy, as the table gets its hash.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    const QString token = QString::fromLatin1(bytes.toHex());
    QSqlQuery query = prepared(m_connection, "INSERT INTO tokens (hash, userid, created) VALUES (?, ?, ?)");
    query.addBindValue(QString::fromLatin1(tokenHash(token)));
    query.addBindValue(userId);
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    query.exec();
    return token;
}

QString StateStore::userForToken(const QString &token) const
{
    // An empty result stands for no session, whether the token is empty, unknown or the query
    // fails. The created time is not consulted, so a token works for as long as its row exists.
    if (token.isEmpty())
        return {};
    QSqlQuery query = prepared(m_connection, "SELECT userid FROM tokens WHERE hash = ?");
    query.addBindValue(QString::fromLatin1(tokenHash(token)));
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toString();
}

bool StateStore::isLiked(const QString &userId, const QString &songId) const
{
    // Liked songs are kept like those of an album, under a reserved id, so addSong() and
    // removeSong() with that id set and clear a like.
    return albumSongs(userId, QString::fromLatin1(likedAlbumId)).contains(songId);
}

QStringList StateStore::albumSongs(const QString &userId, const QString &albumId) const
{
    // Newest first, which RecordJson::personalAlbum() relies on when it takes the first song for
    // the cover.
    QSqlQuery query = prepared(m_connection,
                               "SELECT songid FROM album_songs WHERE albumid = ? AND userid = ? ORDER BY added DESC");
    query.addBindValue(albumId);
    query.addBindValue(userId);
    QStringList songs;
    if (query.exec()) {
        while (query.next())
            songs.append(query.value(0).toString());
    }
    return songs;
}

bool StateStore::addSong(const QString &userId, const QString &albumId, const QString &songId)
{
    // A song already in the album is ignored and keeps its old time, so adding it again returns
    // true but does not move it to the front.
    QSqlQuery query = prepared(
        m_connection, "INSERT OR IGNORE INTO album_songs (albumid, userid, songid, added) VALUES (?, ?, ?, ?)");
    query.addBindValue(albumId);
    query.addBindValue(userId);
    query.addBindValue(songId);
    query.addBindValue(QDateTime::currentMSecsSinceEpoch());
    return query.exec();
}

bool StateStore::removeSong(const QString &userId, const QString &albumId, const QString &songId)
{
    QSqlQuery query = prepared(m_connection, "DELETE FROM album_songs WHERE albumid = ? AND userid = ? AND songid = ?");
    query.addBindValue(albumId);
    query.addBindValue(userId);
    query.addBindValue(songId);
    // True means the statement ran, also when the song was not in the album.
    return query.exec();
}

std::optional<StateStore::PersonalAlbum> StateStore::personalAlbum(const QString &albumId) const
{
    QSqlQuery query = prepared(m_connection, "SELECT id, userid, name FROM albums WHERE id = ?");
    bool numeric = false;
    const qint64 id = albumId.toLongLong(&numeric);
    // Text that is not a whole number, such as "abc", cannot name a personal album and is turned
    // away before the query runs.
    if (!numeric)
        return std::nullopt;
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return PersonalAlbum{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
}

QList<StateStore::PersonalAlbum> StateStore::personalAlbums(const QString &userId) const
{
    // New ids are one above the highest, so this order is also the order of creation.
    QSqlQuery query = prepared(m_connection, "SELECT id, userid, name FROM albums WHERE userid = ? ORDER BY id");
    query.addBindValue(userId);
    QList<PersonalAlbum> albums;
    if (query.exec()) {
        while (query.next())
            albums.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    }
    return albums;
}

QString StateStore::createAlbum(const QString &userId, const QString &name)
{
    // Personal albums number from 5001, clear of the catalogue's ids.
    QSqlQuery query = prepared(
        m_connection,
        "INSERT INTO albums (id, userid, name) VALUES ((SELECT MAX(5000, IFNULL(MAX(id), 0)) + 1 FROM albums), ?, ?)");
    // In an empty table IFNULL turns the missing maximum into 0, and MAX(5000, 0) + 1 gives 5001;
    // with 5007 as the highest id the next is 5008. Choosing the id inside the INSERT leaves no
    // gap between reading and writing it.
    query.addBindValue(userId);
    query.addBindValue(name);
    if (!query.exec())
        return {};
    return query.lastInsertId().toString();
}

bool StateStore::deleteAlbum(const QString &userId, const QString &albumId)
{
    const auto album = personalAlbum(albumId);
    // An album of another user is answered just like one that does not exist.
    if (!album || album->userId != userId)
        return false;
    // Songs and marks must go with the album because ids can return: after 5002, the highest, is
    // deleted, the next album is 5002 again and would inherit them. The marks of all users are
    // removed, not just the owner's.
    QSqlQuery songs = prepared(m_connection, "DELETE FROM album_songs WHERE albumid = ?");
    songs.addBindValue(albumId);
    songs.exec();
    QSqlQuery marks = prepared(m_connection, "DELETE FROM favourites WHERE albumid = ?");
    marks.addBindValue(albumId);
    marks.exec();
    QSqlQuery query = prepared(m_connection, "DELETE FROM albums WHERE id = ?");
    query.addBindValue(albumId.toLongLong());
    return query.exec();
}

bool StateStore::setFavourite(const QString &userId, const QString &albumId, bool on)
{
    // Both statements take the user first and the album second, so the same two binds serve
    // either. Setting a mark twice or clearing a missing one changes nothing and still returns
    // true.
    QSqlQuery query = prepared(m_connection,
                               on ? "INSERT OR IGNORE INTO favourites (userid, albumid) VALUES (?, ?)"
                                  : "DELETE FROM favourites WHERE userid = ? AND albumid = ?");
    query.addBindValue(userId);
    query.addBindValue(albumId);
    return query.exec();
}

bool StateStore::isFavourite(const QString &userId, const QString &albumId) const
{
    QSqlQuery query = prepared(m_connection, "SELECT 1 FROM favourites WHERE userid = ? AND albumid = ?");
    query.addBindValue(userId);
    query.addBindValue(albumId);
    return query.exec() && query.next();
}

int StateStore::favouriteCount(const QString &albumId) const
{
    QSqlQuery query = prepared(m_connection, "SELECT COUNT(*) FROM favourites WHERE albumid = ?");
    query.addBindValue(albumId);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

QStringList StateStore::favourites(const QString &userId) const
{
    // rowid grows with each insert, so the list runs from the oldest mark to the newest. Clearing
    // a mark and setting it again moves the album to the end.
    QSqlQuery query = prepared(m_connection, "SELECT albumid FROM favourites WHERE userid = ? ORDER BY rowid");
    query.addBindValue(userId);
    QStringList ids;
    if (query.exec()) {
        while (query.next())
            ids.append(query.value(0).toString());
    }
    return ids;
}

QString StateStore::buy(const QString &userId, const QString &packageId)
{
    // Purchase ids are chosen as in createAlbum(), here starting at 7001.
    QSqlQuery query = prepared(m_connection,
                               "INSERT INTO purchases (id, userid, package) VALUES ((SELECT MAX(7000, IFNULL(MAX(id), "
                               "0)) + 1 FROM purchases), ?, ?)");
    query.addBindValue(userId);
    query.addBindValue(packageId);
    if (!query.exec())
        return {};
    const QString purchase = query.lastInsertId().toString();
    const auto current = user(userId);
    // The length depends on the package's place in the catalogue: the second gives 3 months, the
    // third 12, and the first or an unknown id 1. value() returns a default package when the list
    // is shorter, where an index would be out of range.
    const int months = packageId == m_catalogue->packages.value(1).id ? 3
        : packageId == m_catalogue->packages.value(2).id              ? 12
                                                                      : 1;
    // The end date counts from today and replaces the old one. An existing songcount is carried
    // over, and a missing one becomes "0", because setMembership() writes all three fields.
    setMembership(userId, 1, QDate::currentDate().addMonths(months).toString(Qt::ISODate),
                  current && !current->songcount.isEmpty() ? current->songcount : QStringLiteral("0"));
    return purchase;
}

QList<StateStore::Purchase> StateStore::purchases(const QString &userId) const
{
    QSqlQuery query = prepared(m_connection, "SELECT id, package FROM purchases WHERE userid = ? ORDER BY id");
    query.addBindValue(userId);
    QList<Purchase> list;
    if (query.exec()) {
        while (query.next())
            list.append({query.value(0).toString(), query.value(1).toString(), false});
    }
    // The latest purchase is the membership in force.
    const auto member = user(userId);
    // The flag is worked out on reading, not stored, so a user whose vip is no longer 1 keeps the
    // history without a current entry.
    if (!list.isEmpty() && member && member->vip == 1)
        list.last().current = true;
    return list;
}

QJsonObject StateStore::versionAnswer() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (query.exec(QStringLiteral("SELECT value FROM settings WHERE key = 'version'")) && query.next())
        return QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
    // Type 0 is the answer until one has been stored.
    return QJsonObject{{"type", 0}};
}

void StateStore::setVersionAnswer(const QJsonObject &answer)
{
    // The key is the primary key, so a new answer replaces the old one and a single row remains.
    QSqlQuery query = prepared(m_connection, "INSERT OR REPLACE INTO settings (key, value) VALUES ('version', ?)");
    query.addBindValue(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    query.exec();
}

bool StateStore::emptyCertificate() const
{
    // A missing row, a failed query or a value other than "1" reads as false, so the setting is
    // off in a new database and after reset().
    QSqlQuery query(QSqlDatabase::database(m_connection));
    return query.exec(QStringLiteral("SELECT value FROM settings WHERE key = 'emptyCertificate'")) && query.next()
        && query.value(0).toString() == u"1";
}

void StateStore::setEmptyCertificate(bool empty)
{
    QSqlQuery query = prepared(m_connection,
                               "INSERT OR REPLACE INTO settings (key, value) VALUES ('emptyCertificate', ?)");
    query.addBindValue(empty ? QStringLiteral("1") : QStringLiteral("0"));
    query.exec();
}
