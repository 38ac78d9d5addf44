// The stand-in service's parts that need no server: ranges, fault rules, letter keys and
// the generated catalogue.

#include "standin/byte_range.h"
#include "standin/catalogue_builder.h"
#include "standin/fault_table.h"
#include "standin/media_builder.h"
#include "standin/standin_mongol_text.h"
#include "standin/standin_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

// True when the text has at least one visible character and consists only of spaces and code units
// from U+E234 to U+E34F, which lie in Unicode's Private Use Area. U+E264, space, U+E268 passes;
// "abc", or a text with a tab or line break in it, does not.
bool isMongolText(const QString &text)
{
    // The loop alone would accept an empty text or one made of spaces, so a missing name would go
    // unnoticed.
    if (text.trimmed().isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Testing single UTF-16 units is enough, since the range needs no surrogates; a character
        // outside the basic plane arrives as two surrogates and fails.
        if (u != u' ' && (u < 0xE234 || u > 0xE34F))
            return false;
    }
    return true;
}

} // namespace

// Calls the parsing, rule, text and catalogue code directly, with no process or network between,
// so exact edge values can be tried. The tables pair an input with its expected result, including
// the inputs that must be refused. The catalogue tests build the whole catalogue in memory and
// check the promises other code relies on: ids that resolve, texts in the expected glyphs, and
// lyrics that fit their song.
class TestStandinParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byteRange_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        // The kind travels through the table as an int, and byteRange() casts the parsed kind in
        // the same way.
        const int whole = int(ByteRange::Kind::Whole);
        const int part = int(ByteRange::Kind::Partial);
        const int none = int(ByteRange::Kind::Unsatisfiable);
        // last is inclusive, so a file of 1000 bytes ends at 999.
        QTest::newRow("no header") << QByteArray() << qint64(1000) << whole << qint64(0) << qint64(999);
        QTest::newRow("first bytes") << QByteArray("bytes=0-99") << qint64(1000) << part << qint64(0) << qint64(99);
        QTest::newRow("open end") << QByteArray("bytes=500-") << qint64(1000) << part << qint64(500) << qint64(999);
        // An end beyond the file is clipped and not refused: 900 to 999, which is 100 bytes.
        QTest::newRow("end past size") << QByteArray("bytes=900-5000") << qint64(1000) << part << qint64(900)
                                       << qint64(999);
        // A suffix counts from the end: 1000 - 100 = 900.
        QTest::newRow("suffix") << QByteArray("bytes=-100") << qint64(1000) << part << qint64(900) << qint64(999);
        // The start stops at 0 instead of going negative. The result stays Partial although it
        // covers every byte.
        QTest::newRow("suffix longer than file")
            << QByteArray("bytes=-5000") << qint64(1000) << part << qint64(0) << qint64(999);
        QTest::newRow("last byte") << QByteArray("bytes=999-999") << qint64(1000) << part << qint64(999) << qint64(999);
        // Offsets run from 0 to 999, so 1000 is the first one outside. The row above, one lower,
        // still yields a single byte.
        QTest::newRow("start at size") << QByteArray("bytes=1000-") << qint64(1000) << none << qint64(0) << qint64(-1);
        QTest::newRow("zero suffix") << QByteArray("bytes=-0") << qint64(1000) << none << qint64(0) << qint64(-1);
        // An empty file has no byte 0, so even the lowest start cannot be met.
        QTest::newRow("empty file") << QByteArray("bytes=0-") << qint64(0) << none << qint64(0) << qint64(-1);
        // Forms a server may ignore: the whole file is the safe answer.
        QTest::newRow("reversed") << QByteArray("bytes=50-10") << qint64(1000) << whole << qint64(0) << qint64(999);
        QTest::newRow("several ranges") << QByteArray("bytes=0-1,5-6") << qint64(1000) << whole << qint64(0)
                                        << qint64(999);
        QTest::newRow("other unit") << QByteArray("items=0-1") << qint64(1000) << whole << qint64(0) << qint64(999);
        // General number conversions take "+5" as 5, but a range allows digits only, so the parser
        // has to turn the sign down itself.
        QTest::newRow("signed number") << QByteArray("bytes=+5-10") << qint64(1000) << whole << qint64(0)
                                       << qint64(999);
        QTest::newRow("garbage") << QByteArray("bytes=a-b") << qint64(1000) << whole << qint64(0) << qint64(999);
    }

    void byteRange()
    {
        QFETCH(QByteArray, header);
        QFETCH(qint64, size);
        QFETCH(int, kind);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const ByteRange range = ByteRange::parse(header, size);
        QCOMPARE(int(range.kind()), kind);
        // The rows' 0 and -1 for an unsatisfiable range are fillers; such a range is judged by its
        // Content-Range text alone.
        if (range.kind() != ByteRange::Kind::Unsatisfiable) {
            QCOMPARE(range.first(), first);
            QCOMPARE(range.last(), last);
            QCOMPARE(range.length(), last - first + 1);
        } else {
            QCOMPARE(range.contentRange(size), "bytes */" + QByteArray::number(size));
        }
    }

    void faultText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("json"); // empty: the text is refused
        // The short keys become the JSON field names, delay turning into delayMs. The error code
        // becomes a string, and times is -1 when the text gives no limit.
        QTest::newRow("delay and error")
            << "/home/homelist:delay=1500,error=11"
            << "{\"delayMs\":1500,\"errorCode\":\"11\",\"path\":\"/home/homelist\",\"times\":-1}";
        QTest::newRow("prefix, status, once") << "/content/audio/*:status=404,times=1"
                                              << "{\"path\":\"/content/audio/*\",\"status\":404,\"times\":1}";
        // drop takes no value; naming it sets it to true.
        QTest::newRow("flags")
            << "/x:drop,body=not-json,truncate=10"
            << "{\"body\":\"not-json\",\"drop\":true,\"path\":\"/x\",\"times\":-1,\"truncateAfter\":10}";
        // A rule may also be written as JSON. Here the code 0 stays a number, which the key=value
        // form cannot express, as its codes become strings.
        QTest::newRow("json form keeps a numeric code") << "{\"path\":\"/a\",\"errorCode\":0}"
                                                        << "{\"errorCode\":0,\"path\":\"/a\",\"times\":-1}";
        QTest::newRow("no slash") << "home:drop" << QString();
        QTest::newRow("unknown key") << "/a:explode=1" << QString();
        QTest::newRow("bad body") << "/a:body=wrong" << QString();
        QTest::newRow("status out of range") << "/a:status=99" << QString();
        // A rule with no uses could not take effect, so it is refused when read.
        QTest::newRow("never applies") << "/a:drop,times=0" << QString();
    }

    void faultText()
    {
        QFETCH(QString, text);
        QFETCH(QString, json);
        QString error;
        const auto fault = Fault::fromText(text, error);
        if (json.isEmpty()) {
            QVERIFY(!fault);
            // A refusal must also say why, so an empty result without an error text counts as a
            // failure.
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(fault, qPrintable(error));
        // Compared as objects, so key order does not matter, but types do: 11 and "11" differ.
        QCOMPARE(fault->toJson(), QJsonDocument::fromJson(json.toUtf8()).object());
    }

    void faultTablePrefersExactThenLongestPrefix()
    {
        FaultTable table;
        QString error;
        // The rules go in from the widest to the exact one. A table that took the first match
        // would answer 500 to every path under /content, so the order of setting must not decide.
        table.set(*Fault::fromText("/content/*:status=500", error));
        table.set(*Fault::fromText("/content/audio/*:status=404", error));
        table.set(*Fault::fromText("/content/audio/clip_01.mp3:status=206,times=2", error));
        // All three rules match this path and the exact one wins. take() also counts: this is the
        // first of its two uses.
        QCOMPARE(table.take("/content/audio/clip_01.mp3")->status, 206);
        // Both prefixes match; the longer /content/audio/ beats /content/.
        QCOMPARE(table.take("/content/audio/clip_02.flac")->status, 404);
        QCOMPARE(table.take("/content/covers/a.png")->status, 500);
        QVERIFY(!table.take("/home/homelist"));
        // The exact rule is used up after its second answer.
        QCOMPARE(table.take("/content/audio/clip_01.mp3")->status, 206);
        // With the exact rule spent, the same path falls back to the longest remaining prefix.
        QCOMPARE(table.take("/content/audio/clip_01.mp3")->status, 404);
        table.clear("/content/audio/*");
        QCOMPARE(table.take("/content/audio/clip_01.mp3")->status, 500);
        table.clear();
        QVERIFY(table.all().isEmpty());
    }

    void letterKeys_data()
    {
        // The letter board's buttons: the first glyph of each caption and the key sent.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("key");
        // Keys need not be unique: the last two glyphs both send "z".
        const QList<QPair<int, const char *>> board{
            {0xE264, "a"}, {0xE270, "e"}, {0xE279, "i"}, {0xE28B, "c"}, {0xE283, "v"}, {0xE293, "o"}, {0xE2A0, "u"},
            {0xE2B1, "n"}, {0xE2C1, "b"}, {0xE2C8, "p"}, {0xE2CE, "h"}, {0xE2E1, "g"}, {0xE2F1, "m"}, {0xE2F7, "l"},
            {0xE2FD, "s"}, {0xE303, "x"}, {0xE308, "t"}, {0xE310, "d"}, {0xE315, "q"}, {0xE318, "j"}, {0xE31E, "y"},
            {0xE322, "r"}, {0xE329, "w"}, {0xE32D, "f"}, {0xE333, "k"}, {0xE342, "z"}, {0xE33F, "z"}};
        for (const auto &[code, key] : board)
            QTest::addRow("U+%X", code) << code << QString::fromLatin1(key);
    }

    void letterKeys()
    {
        QFETCH(int, code);
        QFETCH(QString, key);
        // A second glyph is added so that the input looks like a name; the key must follow from
        // the first glyph alone.
        const QString name = QString(QChar(char16_t(code))) + QChar(0xE268);
        QCOMPARE(StandinMongolText::letterKey(name), key);
    }

    void catalogueShape()
    {
        QString error;
        const auto catalogue = StandinServer::buildCatalogue(error);
        QVERIFY2(catalogue, qPrintable(error));
        QVERIFY(catalogue->singers.size() >= 12);
        QCOMPARE(catalogue->groups.size(), 5);
        QCOMPARE(catalogue->albums.size(), 42);
        // Stays at 300 although the two long albums together list 105000 song ids.
        QCOMPARE(catalogue->songs.size(), 300);
        // The long albums' songs are found by id but stay out of the ordinary lists.
        for (const auto &[id, count] : {std::pair{"141", 5000}, {"142", 100000}}) {
            const AlbumEntry *longAlbum = catalogue->album(QLatin1String(id));
            QVERIFY(longAlbum && longAlbum->songIds.size() == count);
            // Looking up the last id reaches the far end of the album, where a lookup that stops
            // short would fail.
            QCOMPARE(catalogue->song(longAlbum->songIds.last())->albumId, longAlbum->id);
        }
        // The same number as the whole catalogue, so the long albums count in this group too.
        QCOMPARE(catalogue->group(QStringLiteral("15"))->albumIds.size(), 42);

        QSet<QString> audio;
        int withLyrics = 0;
        for (const SongEntry &song : catalogue->songs) {
            // The failure message shows the id, because private-use glyphs have no standard
            // appearance in a log.
            QVERIFY2(isMongolText(song.name), qPrintable(song.id));
            QVERIFY(catalogue->singer(song.singerId) && catalogue->album(song.albumId));
            QVERIFY(!song.photos.isEmpty());
            audio.insert(song.audio);
            if (song.lrc.isEmpty())
                continue;
            ++withLyrics;
            // Every line is "[mm:ss.xx]text" and starts within the song.
            static const QRegularExpression line(QStringLiteral("^\\[(\\d\\d):(\\d\\d\\.\\d\\d)\\](.+)$"));
            // Skipping empty parts allows a line break at the end of the lyrics.
            for (const QString &text : song.lrc.split(u'\n', Qt::SkipEmptyParts)) {
                const auto match = line.match(text);
                QVERIFY2(match.hasMatch(), qPrintable(text));
                // A line stamped [02:05.50] starts at 2 * 60 + 5.5 = 125.5 seconds, which must be
                // less than the song's length.
                QVERIFY(match.captured(1).toInt() * 60 + match.captured(2).toDouble() < song.seconds);
                QVERIFY(isMongolText(match.captured(3)));
            }
        }
        // At least 250 of the 300 songs need lyrics, so some may go without.
        QVERIFY(withLyrics >= 250);
        // The set keeps each audio value once. With songs drawing on the pool, an unused pool
        // entry would make the set smaller.
        QCOMPARE(audio.size(), MediaBuilder::audioPool().size());
        for (const SingerEntry &singer : catalogue->singers) {
            QVERIFY(isMongolText(singer.name));
            QVERIFY2(!singer.letterKey.isEmpty(), qPrintable(singer.latin));
        }
        for (const AlbumEntry &album : catalogue->albums)
            QVERIFY(isMongolText(album.name) && catalogue->group(album.groupId));
        for (const char *key : {"signIn", "member", "likedAlbum", "createdGroup", "favouriteGroup"})
            QVERIFY2(isMongolText(catalogue->message(QString::fromLatin1(key))), key);
    }

    void committedTextsMatchTheSource()
    {
        // The dictionary build reads the committed file: it must not fall behind the source.
        QString error;
        const auto catalogue = StandinServer::buildCatalogue(error);
        QVERIFY(catalogue);
        QFile file(QStringLiteral(STANDIN_CATALOGUE_JSON));
        QVERIFY2(file.open(QIODevice::ReadOnly),
                 "run varuno-standin export-catalogue tools/standin/data/catalogue.json");
        // Compared as parsed objects, so layout and key order in the file are free, while a
        // changed text or array order fails. After such a change the file must be exported again
        // with the command in the message above.
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), catalogue->textsToJson());
    }

    void matchFormJoinsLookAlikes()
    {
        // o and u glyphs draw alike; a query typed with one finds a name written with the other.
        const QString withO = QString(QChar(0xE284)) + QChar(0xE2B5);
        const QString withU = QString(QChar(0xE28C)) + QChar(0xE2B5);
        QVERIFY(StandinMongolText::matchForm(withO + u' ' + withO).contains(StandinMongolText::matchForm(withU)));
        // The counter-check: a form that merged unrelated glyphs would pass the line above but
        // fail here.
        QVERIFY(!StandinMongolText::matchForm(withO).contains(StandinMongolText::matchForm(QString(QChar(0xE264)))));
    }
};

QTEST_GUILESS_MAIN(TestStandinParts)
#include "tst_standin_parts.moc"
