#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct SingerEntry
{
    QString id;
    QString latin;
    QString name;
    QString resume; // empty: the answer leaves "resume" out
    QString letterKey;
    QString photos; // path under /content/
};

struct SongEntry
{
    QString id;
    QString name;
    QString singerId;
    QString albumId;
    int vip = 0; // -1: the answer leaves "vip" out
    QString audio; // path under /content/
    int seconds = 0;
    QString lrc; // empty: no lyric
    QString photos;
};

struct AlbumEntry
{
    QString id;
    QString groupId;
    QString name;
    QString resume;
    QString photos;
    QString singerId;
    int baseFavourites = 0;
    QStringList songIds;
};

struct GroupEntry
{
    QString id;
    QString name;
    QStringList albumIds;
};

struct PackageEntry
{
    QString id;
    QString name;
    QStringList songIds;
};

struct UserSeed
{
    QString id;
    QString name;
    QString homedown;
    QString sex;
    int vip = 0;
    QString membertime;
    QString songcount;
};

// The service's catalogue, built once at start and read-only afterwards.
class Catalogue
{
public:
    QList<SingerEntry> singers;
    QList<GroupEntry> groups;
    QList<AlbumEntry> albums;
    QList<SongEntry> songs;
    // The long album's songs: reached only through that album, so the new songs, search,
    // singers and packages keep answering from the ordinary catalogue.
    QList<SongEntry> longAlbumSongs;
    QList<PackageEntry> packages;
    QList<UserSeed> users;
    QHash<QString, QString> messages; // fixed answers' texts, by purpose

    void index();
    const SongEntry *song(const QString &id) const;
    const SingerEntry *singer(const QString &id) const;
    const AlbumEntry *album(const QString &id) const;
    const GroupEntry *group(const QString &id) const;
    const PackageEntry *package(const QString &id) const;
    QString message(const QString &key) const { return messages.value(key); }

    // The Mongolian texts only, for the dictionary build and for review.
    QJsonObject textsToJson() const;

private:
    QHash<QString, qsizetype> m_songs, m_longAlbumSongs, m_singers, m_albums, m_groups, m_packages;
};
