#pragma once

#include "standin/catalogue.h"
#include "standin/catalogue_source.h"

#include <QHash>

// Makes the catalogue from the Latin word lists: the same source always gives the same
// catalogue, so ids, names and lyrics stay stable between runs and machines.
class CatalogueBuilder
{
public:
    static constexpr int songCount = 300;
    static constexpr int albumCount = 40;
    static constexpr int albumsPerGroup = 10;
    static constexpr int longAlbumSongCount = 5000;
    // An album as long as the longest a real catalogue holds, its songs without lyrics.
    static constexpr int hugeAlbumSongCount = 100000;

    struct Clip
    {
        QString path; // under /content/
        int seconds;
    };

    CatalogueBuilder(const CatalogueSource &source, const QList<Clip> &audioPool);
    Catalogue build();

private:
    QString mongol(const QString &latin);
    QString words(const QStringList &pool, int count, int seed) const;
    QString lyric(int song, int seconds);
    SongEntry makeSong(int number, const AlbumEntry &album, bool withLyric = true);
    void addLongAlbum(Catalogue &catalogue);

    const CatalogueSource &m_source;
    QList<Clip> m_pool;
    QHash<QString, QString> m_converted;
};
