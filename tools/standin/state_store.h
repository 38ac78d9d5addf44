#pragma once

#include "standin/catalogue.h"

#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// What the service remembers between runs, in one SQLite file: users and their sessions,
// liked songs (the personal album "2"), personal albums, favourite marks, membership.
class StateStore
{
public:
    static constexpr const char *likedAlbumId = "2";

    struct User
    {
        QString id;
        QString name;
        QString photos; // path under /content/
        QString sex;
        int vip = 0;
        QString homedown;
        QString membertime;
        QString songcount;
    };

    struct PersonalAlbum
    {
        QString id;
        QString userId;
        QString name;
    };

    struct Purchase
    {
        QString id;
        QString packageId;
        bool current = false;
    };

    StateStore();
    ~StateStore();
    StateStore(const StateStore &) = delete;
    StateStore &operator=(const StateStore &) = delete;

    bool open(const QString &path, const Catalogue &catalogue, QString &error);
    // Empties every table and seeds the catalogue's users again.
    bool reset();

    std::optional<User> user(const QString &id) const;
    User ensureUser(const QString &id);
    bool setMembership(const QString &userId, int vip, const QString &membertime, const QString &songcount);

    // A new random session token; only its hash is kept.
    QString issueToken(const QString &userId);
    // The user a token belongs to, or empty.
    QString userForToken(const QString &token) const;

    bool isLiked(const QString &userId, const QString &songId) const;
    QStringList albumSongs(const QString &userId, const QString &albumId) const;
    bool addSong(const QString &userId, const QString &albumId, const QString &songId);
    bool removeSong(const QString &userId, const QString &albumId, const QString &songId);

    std::optional<PersonalAlbum> personalAlbum(const QString &albumId) const;
    QList<PersonalAlbum> personalAlbums(const QString &userId) const;
    QString createAlbum(const QString &userId, const QString &name);
    bool deleteAlbum(const QString &userId, const QString &albumId);

    bool setFavourite(const QString &userId, const QString &albumId, bool on);
    bool isFavourite(const QString &userId, const QString &albumId) const;
    int favouriteCount(const QString &albumId) const;
    QStringList favourites(const QString &userId) const;

    QString buy(const QString &userId, const QString &packageId);
    QList<Purchase> purchases(const QString &userId) const;

    QJsonObject versionAnswer() const;
    void setVersionAnswer(const QJsonObject &answer);
    // Whether home's certificate module comes without its line.
    bool emptyCertificate() const;
    void setEmptyCertificate(bool empty);

private:
    bool exec(const QString &sql) const;
    void seed();

    QString m_connection;
    const Catalogue *m_catalogue = nullptr;
};
