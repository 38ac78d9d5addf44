/*
 * Checks how the service's records are read from JSON and written back, with no network and no
 * display. The main part is a table: each row names a record, a JSON text and whether it should
 * decode, and decode() turns the name into a call of that record's fromJson. The other tests look
 * at the values that come out, at how lists treat entries they cannot read, at copies, and at the
 * exact text of errors and request bodies.
 */
#include "api/base_api_provider.h"
#include "bo/album_detail_bo.h"
#include "api/api_error.h"
#include "bo/home_module.h"
#include "bo/login_tcp_bo.h"
#include "bo/me_album_bo.h"
#include "api/request_body.h"
#include "bo/search_bo.h"
#include "bo/singer_detail_bo.h"
#include "bo/song_bo.h"
#include "bo/version_bo.h"
#include "bo/vip_record_bo.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Text that is broken or not an object gives an empty object without a word, so a slip in a test's
// JSON shows up as missing keys.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Decodes with the named record; an empty result means it failed.
QString decode(const QString &record, const QJsonObject &o)
{
    // Each fromJson returns a result of its own type; the generic lambda brings them all down to
    // one string.
    auto show = [](const auto &r) { return r.isOk() ? QStringLiteral("ok") : QString(); };
    if (record == "SongBo")
        return show(SongBo::fromJson(o));
    if (record == "SongDetailBo")
        return show(SongDetailBo::fromJson(o));
    if (record == "AlbumBo")
        return show(AlbumBo::fromJson(o));
    if (record == "AlbumDetailBo")
        return show(AlbumDetailBo::fromJson(o));
    if (record == "SingerBo")
        return show(SingerBo::fromJson(o));
    if (record == "SingerDetailBo")
        return show(SingerDetailBo::fromJson(o));
    if (record == "UserBo")
        return show(UserBo::fromJson(o));
    if (record == "MeAlbumBo")
        return show(MeAlbumBo::fromJson(o));
    if (record == "HomeModule")
        return show(HomeModule::fromJson(o));
    if (record == "ModuleItemBo")
        return show(ModuleItemBo::fromJson(o));
    if (record == "JumpBo")
        return show(JumpBo::fromJson(o));
    if (record == "SearchBo")
        return show(SearchBo::fromJson(o));
    if (record == "VersionBo")
        return show(VersionBo::fromJson(o));
    if (record == "VipRecordBo")
        return show(VipRecordBo::fromJson(o));
    if (record == "LoginTcpBo")
        return show(LoginTcpBo::fromJson(o));
    // A record needs a branch above before rows can name it: this text is not "ok", so decoding()
    // counts it as a failed decode.
    return QStringLiteral("unknown record");
}
}

// Holds no shared state: each test builds its own records and can run alone or in any order.
class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Which inputs decode and which fail the whole record.
    void decoding_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // Copies the texts into the row, in the order of the columns above.
        auto row = [](const char *name, const char *record, const char *json, bool ok) {
            QTest::newRow(name) << QString::fromLatin1(record) << QByteArray(json) << ok;
        };
        row("song minimal", "SongBo", R"({"id":"1","name":"a","sn":"b"})", true);
        // Kinds are strict: a number where text is expected fails the record and is not converted.
        row("song id as number", "SongBo", R"({"id":1,"name":"a","sn":"b"})", false);
        row("song without sn", "SongBo", R"({"id":"1","name":"a"})", false);
        // For an optional field null counts the same as a missing key, while the next row shows
        // that a value of the wrong kind still fails.
        row("song null photos", "SongBo", R"({"id":"1","name":"a","sn":"b","photos":null})", true);
        row("song photos number", "SongBo", R"({"id":"1","name":"a","sn":"b","photos":3})", false);
        row("song vip text", "SongBo", R"({"id":"1","name":"a","sn":"b","vip":"1"})", false);
        // vip must be a whole number: 1.5 is not rounded.
        row("song vip fraction", "SongBo", R"({"id":"1","name":"a","sn":"b","vip":1.5})", false);
        // ids takes any JSON value; songValues() shows a number kept as it came.
        row("song ids any", "SongBo", R"({"id":"1","ids":[1],"name":"a","sn":"b"})", true);
        row("detail listingpay text", "SongDetailBo", R"({"id":"1","name":"a","sn":"b","listingpay":"1"})", false);
        // The same key is checked in SongBo and not read here, so a detail can be made from JSON
        // whose vip has another kind, as songValues() does with a song's own output.
        row("detail ignores vip kind", "SongDetailBo", R"({"id":"1","name":"a","sn":"b","vip":"x"})", true);
        row("album full", "AlbumBo", R"({"id":"1","type":"1","userid":"9","fnum":"3","photos":"p","isfavorite":"2"})",
            true);
        // fnum is a count carried as text, so a plain 3 is refused.
        row("album fnum number", "AlbumBo", R"({"id":"1","type":"1","userid":"9","fnum":3,"photos":"p"})", false);
        row("album without photos", "AlbumBo", R"({"id":"1","type":"1","userid":"9","fnum":"3"})", false);
        row("album detail", "AlbumDetailBo",
            R"({"album":{"id":"1","type":"1","userid":"9","fnum":"3","photos":"p"},"list":[{"id":"1","name":"a","sn":"b"}]})",
            true);
        // One bad song fails the whole album, unlike the content of a home module, where a bad
        // item is only left out.
        row("album detail bad song", "AlbumDetailBo",
            R"({"album":{"id":"1","type":"1","userid":"9","fnum":"3","photos":"p"},"list":[{"id":1,"name":"a","sn":"b"}]})",
            false);
        // The list must be there; an empty one is enough, as the singer detail row below shows.
        row("album detail list missing", "AlbumDetailBo",
            R"({"album":{"id":"1","type":"1","userid":"9","fnum":"3","photos":"p"}})", false);
        row("singer", "SingerBo", R"({"id":"1","photos":"p","name":"n"})", true);
        row("singer detail album-less", "SingerDetailBo", R"({"singer":{"id":"1","photos":"p","name":"n"},"list":[]})",
            true);
        row("singer detail singer text", "SingerDetailBo", R"({"singer":"x","list":[]})", false);
        row("user", "UserBo", R"({"id":"1","name":"n","photos":"p","vip":1,"songcount":"4"})", true);
        row("user songcount number", "UserBo", R"({"id":"1","name":"n","photos":"p","songcount":4})", false);
        row("me album", "MeAlbumBo", R"({"list":[],"text":"t","type":2})", true);
        row("me album no text", "MeAlbumBo", R"({"list":[]})", false);
        // A type outside the known ones must not fail the module, so a new kind sent by the server
        // does not break older programs; only a type that is missing or null fails, as two of the
        // rows below show.
        row("module type 7 is unknown", "HomeModule", R"({"content":[],"type":7})", true);
        row("module type text is unknown", "HomeModule", R"({"content":[],"type":"3"})", true);
        row("module without type", "HomeModule", R"({"content":[]})", false);
        row("module null type", "HomeModule", R"({"content":[],"type":null})", false);
        // A "more" that is not an object is ignored, but an object is decoded, and a fault inside
        // it, such as a number for albumid, fails the module.
        row("module more text ignored", "HomeModule", R"({"content":[],"type":1,"more":"x"})", true);
        row("module more array ignored", "HomeModule", R"({"content":[],"type":1,"more":[1]})", true);
        row("module more bad object fails", "HomeModule", R"({"content":[],"type":1,"more":{"albumid":5}})", false);
        row("module without content", "HomeModule", R"({"type":1})", false);
        // Taken by itself this item fails; inside a module the same item is dropped and the module
        // decodes.
        row("item data text fails", "ModuleItemBo", R"({"data":"x"})", false);
        row("item data object", "ModuleItemBo", R"({"data":{"albumid":"5"}})", true);
        // A bad item is left out; the module and its other items stay.
        row("module with one bad item", "HomeModule", R"({"content":[{"data":"x"},{"text":"t"}],"type":4})", true);
        // Nothing in this record is required, yet a key that is present must have the right kind,
        // as the next row shows.
        row("jump empty", "JumpBo", R"({})", true);
        row("jump number", "JumpBo", R"({"songid":5})", false);
        row("search", "SearchBo", R"({"list":[],"singer":[]})", true);
        row("search no singer", "SearchBo", R"({"list":[]})", false);
        row("version", "VersionBo", R"({"type":1,"web":"w"})", true);
        row("version type text", "VersionBo", R"({"type":"1"})", false);
        row("vip record", "VipRecordBo", R"({"id":"1","name":"n","now":3})", true);
        row("vip record no now", "VipRecordBo", R"({"id":"1","name":"n"})", false);
        // Integers a double cannot hold exactly are the wrong kind, not a wrapped value.
        row("vip record now 1e300", "VipRecordBo", R"({"id":"1","name":"n","now":1e300})", false);
        row("vip record now -1e19", "VipRecordBo", R"({"id":"1","name":"n","now":-1e19})", false);
        // The limit itself, 9007199254740992, is still accepted; the next row is 2^54, twice as
        // much, and is refused.
        row("vip record now 2^53", "VipRecordBo", R"({"id":"1","name":"n","now":9007199254740992})", true);
        row("vip record now past 2^53", "VipRecordBo", R"({"id":"1","name":"n","now":18014398509481984})", false);
        // content may be an object as well as text; only type is required to be there.
        row("login message any content", "LoginTcpBo", R"({"type":1,"content":{"id":"1"}})", true);
        row("login message no type", "LoginTcpBo", R"({"content":"x"})", false);
    }
    void decoding()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // Without this check, a typing slip in a row's JSON would pass as a decode that failed as
        // expected.
        QVERIFY(doc.isObject());
        QCOMPARE(decode(record, doc.object()) == QLatin1String("ok"), decodes);
    }

    void songValues()
    {
        // vip has three states: 0 gives false, any other number tried here, 1 or 5, gives true,
        // and a missing key gives no value, which is not the same as false.
        const auto vip0 = SongBo::fromJson(obj(R"({"id":"1","name":"a","sn":"b","vip":0})"));
        QVERIFY(vip0.isOk());
        QCOMPARE(vip0.value().vip, std::optional<bool>(false));
        QVERIFY(!vip0.value().ids);
        QVERIFY(!vip0.value().photos);
        // With no ids the text is the word null, not an empty string.
        QCOMPARE(vip0.value().idsText(), QStringLiteral("null"));
        for (const char *json :
             {R"({"id":"1","name":"a","sn":"b","vip":1})", R"({"id":"1","name":"a","sn":"b","vip":5})"})
            QCOMPARE(SongBo::fromJson(obj(json)).value().vip, std::optional<bool>(true));
        QCOMPARE(SongBo::fromJson(obj(R"({"id":"1","name":"a","sn":"b"})")).value().vip, std::nullopt);

        const SongBo s = SongBo::fromJson(obj(R"({"id":"1","ids":12345,"name":"a","sn":"b","vip":1})")).value();
        const QJsonObject out = s.toJson();
        // The number 1 that was read is written back as a JSON true.
        QCOMPARE(out.value("vip"), QJsonValue(true));
        QCOMPARE(out.value("ids"), QJsonValue(12345));
        // The input had five keys, so a field that was not set is written out too.
        QCOMPARE(out.keys().size(), 6);
        QCOMPARE(s.idsText(), QStringLiteral("12345"));
        QCOMPARE(s.toString(), QStringLiteral("SongBo{id: 1, name: a}"));

        // A detail made from a song's JSON has no path, lyrics or listing rule.
        const auto d = SongDetailBo::fromJson(out);
        QVERIFY(d.isOk());
        // The song's output does hold vip, but the detail does not take it over.
        QVERIFY(!d.value().path && !d.value().lrc && !d.value().listingpay && !d.value().vip);
        QCOMPARE(d.value().idsText(), QStringLiteral("12345"));
    }

    void homeModuleTypes()
    {
        QCOMPARE(toString(HomeModule::fromJson(obj(R"({"content":[],"type":4})")).value().type),
                 toString(HomeModuleType::song));
        // The number 7 and the text "unknown" both end in the same fallback type.
        QCOMPARE(toString(HomeModule::fromJson(obj(R"({"content":[],"type":7})")).value().type),
                 toString(HomeModuleType::unknown));
        QCOMPARE(toString(HomeModule::fromJson(obj(R"({"content":[],"type":"unknown"})")).value().type),
                 toString(HomeModuleType::unknown));
        // The error lists the supported values in full, so adding a module type changes this text.
        QCOMPARE(HomeModule::fromJson(obj(R"({"content":[]})")).error(),
                 QStringLiteral("A value must be provided. Supported values: 1, 2, 3, 4, 5, unknown"));
        QCOMPARE(toString(HomeModuleType::certificate), QStringLiteral("HomeModuleType.certificate"));
        const auto m = HomeModule::fromJson(
            obj(R"({"content":[{"text":"t","data":{"albumid":"5"}}],"type":3,"more":{"groupid":"2"}})"));
        QVERIFY(m.isOk());
        QCOMPARE(m.value().more->groupid, std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(m.value().content.first().data->albumid, std::optional<QString>(QStringLiteral("5")));
    }

    // One module or item the program cannot read never hides the others.
    void homeKeepsWhatItCanRead()
    {
        // Three entries, one kept: the first has data of the wrong kind, and the bare 7 is no
        // object at all.
        const auto one = HomeModule::fromJson(obj(R"({"content":[{"data":"x"},{"text":"t"},7],"type":4})"));
        QVERIFY(one.isOk());
        QCOMPARE(one.value().content.size(), 1);
        QCOMPARE(one.value().content.first().text, std::optional<QString>(QStringLiteral("t")));
        // Of the five entries the first and the third are dropped. The fourth, whose type is an
        // object, is kept as unknown and so moves up to index 1 of the result, between the modules
        // of type 5 and 3.
        const auto list = BaseApiProvider::listKeepingGood<HomeModule>(obj(
            R"({"list":[{"type":1},{"content":[],"type":5},"x",{"content":[],"type":{"a":1}},{"content":[],"type":3}]})"));
        QVERIFY(list.isOk());
        // Left out: the module without content and the text; a type of no known kind is unknown.
        QCOMPARE(list.value().size(), 3);
        QCOMPARE(int(list.value().at(1).type), int(HomeModuleType::unknown));
        // Only single entries are forgiven: when the list itself is not an array, the whole answer
        // fails.
        QVERIFY(!BaseApiProvider::listKeepingGood<HomeModule>(obj(R"({"list":{}})")).isOk());
    }

    void copies()
    {
        const AlbumBo
            a = AlbumBo::fromJson(
                    obj(R"({"id":"1","type":"1","userid":"9","fnum":"3","photos":"p","isfavorite":"1","name":"n"})"))
                    .value();
        // The arguments are the new fnum and the new isfavorite; fields not passed, such as name,
        // come over unchanged.
        const AlbumBo fav = a.copyWith(QStringLiteral("4"), QStringLiteral("2"));
        QCOMPARE(fav.fnum, QStringLiteral("4"));
        QCOMPARE(fav.isfavorite, std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(fav.name, a.name);
        // The original is untouched: copyWith() works on a copy.
        QCOMPARE(a.fnum, QStringLiteral("3"));
        // nullopt means "keep", so passing it twice gives an equal record. It cannot be used to
        // clear a field.
        QCOMPARE(a.copyWith(std::nullopt, std::nullopt), a);

        AlbumDetailBo d;
        d.album = a;
        // Replaces the album and keeps the songs, of which a newly made detail has none.
        const AlbumDetailBo d2 = d.copyWith(fav, std::nullopt);
        QCOMPARE(d2.album.fnum, QStringLiteral("4"));
        QCOMPARE(d2.songs.size(), 0);
    }

    void userJsonKeepsItsKeys()
    {
        const UserBo u = UserBo::fromJson(obj(R"({"id":"1","name":"n","photos":"p","vip":2})")).value();
        const QJsonObject o = u.toJson();
        // Four keys went in and eight come out, because unset fields are written as well.
        QCOMPARE(o.keys().size(), 8);
        // Here vip stays a number, unlike in a song, so 2 is not flattened to true.
        QCOMPARE(o.value("vip"), QJsonValue(2));
        // isNull() is false for a key that is absent, so this also proves that "sex" is written,
        // with null as its value.
        QVERIFY(o.value("sex").isNull());
    }

    void errorTexts()
    {
        // Both texts are compared whole, so any change of wording or punctuation shows here.
        QCOMPARE(ApiError::http200(7, "m").toString(), QStringLiteral("Server response error code: 7, message: m}"));
        QCOMPARE(ApiError::httpNot200(-1, "refused").toString(),
                 QStringLiteral("Http error code: -1, message: refused"));
    }

    void bodyKeepsKeyOrder()
    {
        RequestBody b{{"songid", "s1"}, {"albumid", "2"}};
        b.set("deviceid", "d");
        // Setting a key again replaces its value and keeps its place: songid stays first and now
        // holds "s2".
        b.set("songid", "s2");
        QCOMPARE(b.keys(), (QStringList{"songid", "albumid", "deviceid"}));
        // The bytes are compared as they stand, since QJsonObject sorts its keys and would put
        // albumid first whatever the body wrote.
        QCOMPARE(b.toJson(), QByteArray(R"({"songid":"s2","albumid":"2","deviceid":"d"})"));
        RequestBody q{{"str", "a\"b\\c\u00e9"}};
        // Quote, backslash and a letter outside ASCII must survive a round trip through Qt's
        // parser; how they are escaped is left open.
        QCOMPARE(QJsonDocument::fromJson(q.toJson()).object().value("str").toString(), QStringLiteral("a\"b\\c\u00e9"));
    }
};

// A core application is enough, so these tests run without a display.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
