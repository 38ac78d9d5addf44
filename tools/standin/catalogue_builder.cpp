/*
 * Builds the catalogue from source word lists and a pool of audio clips. Choices are computed from
 * running numbers instead of at random, so the same input gives the same ids, words and links
 * between records. The order in build() matters: albums need singers and groups, songs take their
 * singer and cover from an album, and packages choose among finished songs. The long albums are
 * added after that, and the index is made last.
 */
#include "standin/catalogue_builder.h"

#include "standin/standin_mongol_text.h"

#include <QtGlobal>

namespace {

QString lrcTime(double seconds)
{
    // Rounding to whole hundredths before splitting lets the carry reach the minutes: 59.999
    // becomes 6000 and prints as [01:00.00], and 75.5 prints as [01:15.50].
    const int hundredths = qRound(seconds * 100.0);
    return QStringLiteral("[%1:%2.%3]")
        .arg(hundredths / 6000, 2, 10, QChar(u'0'))
        .arg(hundredths / 100 % 60, 2, 10, QChar(u'0'))
        .arg(hundredths % 100, 2, 10, QChar(u'0'));
}

} // namespace

CatalogueBuilder::CatalogueBuilder(const CatalogueSource &source, const QList<Clip> &audioPool)
    : m_source(source), m_pool(audioPool)
{
}

QString CatalogueBuilder::mongol(const QString &latin)
{
    // Converted texts are kept by their Latin form, so words that recur across many thousands of
    // titles are converted once.
    auto it = m_converted.constFind(latin);
    if (it == m_converted.cend())
        it = m_converted.insert(latin, StandinMongolText::fromLatin(latin));
    return *it;
}

QString CatalogueBuilder::words(const QStringList &pool, int count, int seed) const
{
    // Steps that are prime to the list's length walk it without repeating soon.
    QStringList picked;
    // The pool must not be empty, as its size is the divisor. With 20 words and seed 3, the picks
    // are 21 % 20 = 1, then 37 % 20 = 17.
    for (int k = 0; k < count; ++k)
        picked.append(pool.at((seed * 7 + k * 13 + k * seed) % pool.size()));
    // May leave fewer than count words: with 20 words and seed 7 the step is 20, so each pick
    // lands on word 9 and one word remains.
    picked.removeDuplicates();
    return picked.join(u' ');
}

QString CatalogueBuilder::lyric(int song, int seconds)
{
    const int lines = 8 + song % 7;
    const double start = qMin(2.0, seconds * 0.1);
    // Dividing by lines + 1 leaves time after the last line. Song 0 at 200 seconds has 8 lines,
    // starts at 2 and steps by 22, so its last line is at 156.
    const double step = (seconds - start) / (lines + 1);
    QString text;
    for (int line = 0; line < lines; ++line) {
        const QString latin = words(m_source.lyricWords, 3 + (song + line) % 3, song * 31 + line);
        text += lrcTime(start + step * line) + mongol(latin) + u'\n';
    }
    return text;
}

Catalogue CatalogueBuilder::build()
{
    Catalogue catalogue;

    for (qsizetype i = 0; i < m_source.singers.size(); ++i) {
        const CatalogueSource::Singer &source = m_source.singers.at(i);
        SingerEntry singer;
        singer.id = QString::number(201 + i);
        singer.latin = source.name;
        singer.name = mongol(source.name);
        singer.resume = mongol(source.resume);
        singer.letterKey = StandinMongolText::letterKey(singer.name);
        singer.photos = QStringLiteral("covers/singer_%1.png").arg(singer.id);
        catalogue.singers.append(singer);
    }
    // The last singer has no songs, so a singer page without songs can be seen.
    const int singingSingers = int(catalogue.singers.size()) - 1;

    for (qsizetype g = 0; g < m_source.groups.size(); ++g)
        catalogue.groups.append({QString::number(11 + g), mongol(m_source.groups.at(g)), {}});

    for (int a = 0; a < albumCount; ++a) {
        AlbumEntry album;
        album.id = QString::number(101 + a);
        // Albums fill groups in runs of albumsPerGroup and wrap round to the first group when the
        // groups run out. The reference stays valid because this loop does not add groups.
        GroupEntry &group = catalogue.groups[(a / albumsPerGroup) % catalogue.groups.size()];
        album.groupId = group.id;
        group.albumIds.append(album.id);
        // The remainder needs singingSingers above zero, hence at least two singers in the source.
        album.singerId = catalogue.singers.at(a % singingSingers).id;
        album.name = mongol(words(m_source.titleWords, 2, a + 3));
        album.resume = catalogue.singers.at(a % singingSingers).name + u' '
            + mongol(words(m_source.titleWords, 1, a * 5 + 1));
        album.photos = QStringLiteral("covers/album_%1.png").arg(album.id);
        album.baseFavourites = (a * 37) % 500;
        catalogue.albums.append(album);
    }
    // The last album stays empty: an album page must cope with no songs.
    const int fullAlbums = albumCount - 1;

    for (int s = 0; s < songCount; ++s) {
        // Songs are dealt out one album at a time, so neighbours land on different albums. It has
        // to be a reference, or the id appended below would be lost with a copy.
        AlbumEntry &album = catalogue.albums[s % fullAlbums];
        SongEntry song = makeSong(s, album);
        album.songIds.append(song.id);
        catalogue.songs.append(song);
    }

    for (qsizetype p = 0; p < m_source.packages.size(); ++p) {
        PackageEntry package;
        package.id = QString::number(31 + p);
        package.name = mongol(m_source.packages.at(p));
        for (const SongEntry &song : std::as_const(catalogue.songs)) {
            // Packages alternate between even and odd ids: of member songs 1007, 1014 and 1021,
            // package 0 takes 1014 and package 1 takes the other two.
            if (song.vip == 1 && (song.id.toInt() + p) % 2 == 0)
                package.songIds.append(song.id);
        }
        catalogue.packages.append(package);
    }

    for (const QStringList &fields : m_source.users) {
        // Fields are read by position, so a user row needs at least seven; a vip field that is not
        // a number becomes 0.
        catalogue.users.append({fields.at(0), mongol(fields.at(1)), mongol(fields.at(2)), fields.at(3),
                                fields.at(4).toInt(), fields.at(5), fields.at(6)});
    }
    for (const auto &[key, latin] : m_source.messages)
        catalogue.messages.insert(key, mongol(latin));

    addLongAlbum(catalogue);
    // Has to follow addLongAlbum(), which still appends albums, a group and songs that the lookups
    // must find.
    catalogue.index();
    return catalogue;
}

SongEntry CatalogueBuilder::makeSong(int number, const AlbumEntry &album, bool withLyric)
{
    SongEntry song;
    song.id = QString::number(1001 + number);
    song.albumId = album.id;
    song.singerId = album.singerId;
    song.name = mongol(words(m_source.titleWords, 1 + number % 3, number + 11));
    // The first test wins: number 13 meets both and gets 1, while number 3 gets -1.
    song.vip = number % 7 == 6 ? 1 : (number % 10 == 3 ? -1 : 0);
    const Clip &clip = m_pool.at(number % m_pool.size());
    song.audio = clip.path;
    song.seconds = clip.seconds;
    // Numbers 5, 13, 21 and so on get no lyric, so that case occurs in ordinary albums too.
    if (withLyric && number % 8 != 5)
        song.lrc = lyric(number, clip.seconds);
    song.photos = album.photos;
    return song;
}

void CatalogueBuilder::addLongAlbum(Catalogue &catalogue)
{
    // A group of every album, an album of thousands of songs and one of a hundred thousand, for
    // long lists.
    GroupEntry all{QString::number(11 + catalogue.groups.size()), mongol(words(m_source.titleWords, 2, 97)), {}};

    AlbumEntry album;
    album.id = QString::number(101 + albumCount);
    album.groupId = all.id;
    album.singerId = catalogue.singers.first().id;
    album.name = mongol(words(m_source.titleWords, 3, 41));
    album.resume = catalogue.singers.first().name;
    album.photos = QStringLiteral("covers/album_%1.png").arg(album.id);
    album.baseFavourites = 4321;
    // Ids after the ordinary songs' range, so the two never meet.
    for (int s = 0; s < longAlbumSongCount; ++s) {
        SongEntry song = makeSong(s, album);
        // Replaces the id from makeSong(), which would repeat an ordinary song's, before it is
        // recorded in the album.
        song.id = QString::number(100001 + s);
        album.songIds.append(song.id);
        catalogue.longAlbumSongs.append(song);
    }
    catalogue.albums.append(album);

    // Copied once the first album is complete, so group, singer, description and favourites carry
    // over; its song ids come along too and are cleared below.
    AlbumEntry huge = album;
    huge.id = QString::number(102 + albumCount);
    huge.name = mongol(words(m_source.titleWords, 3, 43));
    // Set before the songs are made, because makeSong() copies the album's cover into each one.
    huge.photos = QStringLiteral("covers/album_%1.png").arg(huge.id);
    huge.songIds.clear();
    huge.songIds.reserve(hugeAlbumSongCount);
    catalogue.longAlbumSongs.reserve(longAlbumSongCount + hugeAlbumSongCount);
    for (int s = 0; s < hugeAlbumSongCount; ++s) {
        SongEntry song = makeSong(s, huge, false);
        // Starting at 200001 keeps clear of the first long album as long as that has no more than
        // 100000 songs.
        song.id = QString::number(200001 + s);
        huge.songIds.append(song.id);
        catalogue.longAlbumSongs.append(song);
    }
    catalogue.albums.append(huge);

    // Runs after both long albums are appended, so they are included. Ordinary albums are listed
    // here as well but keep the groupId of their own group.
    for (const AlbumEntry &each : std::as_const(catalogue.albums))
        all.albumIds.append(each.id);
    catalogue.groups.append(all);
}
