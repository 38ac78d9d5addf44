// The stand-in's API against the shapes the client decodes, and the state it keeps.

#include "support/standin_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A missing key gives an undefined value, which is not a string, so this also demands that the
// field is there. Empty text passes.
bool isText(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).isString();
}
// JSON has a single number type, and toInteger() gives 0 for a value that is not whole. So 7
// passes, 1.5 is compared with 0 and fails, and the text "7" fails at isDouble().
bool isInteger(const QJsonValue &v)
{
    return v.isDouble() && v.toDouble() == double(v.toInteger());
}
// Missing, null and text are all fine, but a value of another type, such as a number, is not.
bool optionalText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() || v.isString();
}

// The vip field may be missing or null, but if it has a value it must be a whole number. Ids are
// text, so a numeric id fails.
bool isSong(const QJsonObject &s)
{
    const QJsonValue vip = s.value("vip");
    return isText(s, "id") && isText(s, "name") && isText(s, "sn") && optionalText(s, "photos")
        && (vip.isUndefined() || vip.isNull() || isInteger(vip));
}

// Even fnum, a count, has to be text here, which is why favouritesCount() converts it before
// calculating.
bool isAlbum(const QJsonObject &a)
{
    return isText(a, "id") && isText(a, "type") && isText(a, "userid") && isText(a, "fnum") && isText(a, "photos")
        && optionalText(a, "shareurl") && optionalText(a, "resume") && optionalText(a, "isfavorite")
        && optionalText(a, "name");
}

// Unlike a song, a singer must have photos as text; only resume may be missing.
bool isSinger(const QJsonObject &s)
{
    return isText(s, "id") && isText(s, "photos") && isText(s, "name") && optionalText(s, "resume");
}

// Applies one of the shape checks above to each entry. A missing list fails because it is not an
// array, but an empty array passes, so callers that need entries test for emptiness as well.
template<typename Check>
bool allOf(const QJsonValue &list, Check check)
{
    if (!list.isArray())
        return false;
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject() || !check(item.toObject()))
            return false;
    }
    return true;
}

// The status alone is not enough, since refusals also come with 200 and differ only in errorCode.
// The code is the text "0"; a number 0 would not match.
bool succeeded(const StandinProcess::Reply &reply)
{
    return reply.status == 200 && reply.json.value("errorCode") == QJsonValue("0");
}

} // namespace

// All tests talk to one server process, so what a test changes there stays for those after it.
// Tests that change user data sign in as a user of their own (501 to 505), which keeps them apart,
// and switches such as the certificate one are set back.
class TestStandinApi : public QObject
{
    Q_OBJECT

    StandinProcess m_server;

private Q_SLOTS:
    // If the server does not start, Qt Test skips the test functions instead of letting each one
    // fail.
    void initTestCase() { QVERIFY(m_server.start()); }

    void catalogueAnswers()
    {
        auto home = m_server.api("/home/homelist");
        QVERIFY(succeeded(home));
        // Gathers the distinct module types, so a type occurring twice counts once and the size
        // below is the number of kinds.
        QSet<QJsonValue> kinds;
        for (const QJsonValue &module : home.json.value("list").toArray()) {
            const QJsonObject m = module.toObject();
            QVERIFY(m.value("content").isArray());
            kinds.insert(m.value("type"));
            for (const QJsonValue &item : m.value("content").toArray()) {
                const QJsonValue data = item.toObject().value("data");
                // An item may come without data, but if the field is there it must be an object.
                QVERIFY(data.isUndefined() || data.isObject());
            }
        }
        for (int kind : {1, 2, 3, 4, 5})
            QVERIFY2(kinds.contains(QJsonValue(kind)), qPrintable(QString::number(kind)));
        // The five kinds checked above plus one other make six, so the home page keeps giving the
        // client something it has to skip.
        QCOMPARE(kinds.size(), 6); // and one kind the client does not know

        const auto detail = m_server.api("/pcsong/getPath", {{"id", "1001"}});
        // The song's fields sit at the top level of the answer, beside errorCode, so the whole
        // reply is checked as a song.
        QVERIFY(succeeded(detail) && isSong(detail.json) && isText(detail.json, "path"));
        QVERIFY(isText(detail.json, "lrc") && isInteger(detail.json.value("listingpay")));
        // The answer holds a full address, but get() takes a path on the server, so only that part
        // is used. It shows that the address leads to a file the server really has.
        QVERIFY(m_server.get(QUrl(detail.json.value("path").toString()).path()).status == 200);

        const auto newSongs = m_server.api("/pcsong/getNewSong");
        QVERIFY(succeeded(newSongs) && allOf(newSongs.json.value("list"), isSong));
        // Needed besides allOf(), which would accept an empty list.
        QVERIFY(!newSongs.json.value("list").toArray().isEmpty());

        const auto group = m_server.api("/Pcalbumsong/albumlist", {{"groupid", "11"}});
        QVERIFY(succeeded(group) && allOf(group.json.value("list"), isAlbum));
        QCOMPARE(group.json.value("list").toArray().size(), 10);

        const auto album = m_server.api("/PcAlbumSong/getSongList", {{"id", "101"}});
        QVERIFY(succeeded(album) && isAlbum(album.json.value("album").toObject()));
        QVERIFY(allOf(album.json.value("list"), isSong) && !album.json.value("list").toArray().isEmpty());
        // An album without songs is a success with nothing in the list, not an error.
        const auto empty = m_server.api("/PcAlbumSong/getSongList", {{"id", "140"}});
        QVERIFY(succeeded(empty) && empty.json.value("list").toArray().isEmpty());

        const auto singer = m_server.api("/psinger/getSongList", {{"id", "201"}});
        QVERIFY(succeeded(singer) && isSinger(singer.json.value("singer").toObject()));
        QVERIFY(allOf(singer.json.value("list"), isSong));

        const auto share = m_server.api("/pcsong/sharing", {{"songid", "1001"}});
        QVERIFY(succeeded(share) && share.json.value("link").toString().startsWith("http"));

        // The exact size shows that a very long album comes whole in one answer and is not cut or
        // paged.
        const auto longAlbum = m_server.api("/PcAlbumSong/getSongList", {{"id", "141"}});
        QVERIFY(succeeded(longAlbum) && allOf(longAlbum.json.value("list"), isSong));
        QCOMPARE(longAlbum.json.value("list").toArray().size(), 5000);
    }

    void certificateSwitch()
    {
        // Fetches the home page anew at each call, so it sees the switch's present state. It gives
        // 0 when the module is there but empty and -1 when there is no such module. The cast gives
        // both returns the same type, which a lambda without a declared return type needs.
        const auto certificateLines = [this] {
            for (const QJsonValue &module : m_server.api("/home/homelist").json.value("list").toArray()) {
                if (module.toObject().value("type") == 5)
                    return module.toObject().value("content").toArray().size();
            }
            return qsizetype(-1);
        };
        // Returns whether the server took the value, so a refusal can be tested like an
        // acceptance.
        const auto set = [this](const QJsonValue &value) {
            return m_server.control("home", {{"emptyCertificate", value}}).json.value("ok").toBool();
        };
        QCOMPARE(certificateLines(), 1);
        QVERIFY(set(true));
        QCOMPARE(certificateLines(), 0);
        // The switch takes a boolean, and text is turned down.
        QVERIFY(!set("yes"));
        // Puts the home page back as the other tests expect it, and the count after it proves
        // that.
        QVERIFY(set(false));
        QCOMPARE(certificateLines(), 1);
    }

    void singersByLetterAndSearch()
    {
        // An empty letter means no filter, so this gives the full list the later answers are
        // measured against.
        const auto all = m_server.api("/psinger/getlist", {{"str", ""}});
        QVERIFY(succeeded(all) && allOf(all.json.value("list"), isSinger));
        const QJsonArray singers = all.json.value("list").toArray();
        QVERIFY(singers.size() >= 12);

        const auto byA = m_server.api("/psinger/getlist", {{"str", "a"}});
        const QJsonArray a = byA.json.value("list").toArray();
        // The letter must narrow the list: some singers, but fewer than all.
        QVERIFY(!a.isEmpty() && a.size() < singers.size());
        // A letter that no singer has gives success and an empty list, not an error.
        const auto byW = m_server.api("/psinger/getlist", {{"str", "w"}});
        QVERIFY(succeeded(byW) && byW.json.value("list").toArray().isEmpty());

        // Searching a singer's name finds the singer and the singer's songs.
        const QString name = singers.at(3).toObject().value("name").toString();
        const auto found = m_server.api("/pcsong/search", {{"str", name}});
        QVERIFY(succeeded(found) && allOf(found.json.value("singer"), isSinger)
                && allOf(found.json.value("list"), isSong));
        // The name was taken from the server's own list, so it must be found, and the singer
        // bearing it has to come first.
        QCOMPARE(found.json.value("singer").toArray().first().toObject().value("name").toString(), name);
        QVERIFY(!found.json.value("list").toArray().isEmpty());
        // A word of the descriptions finds every singer it describes.
        const QString word = singers.at(0).toObject().value("resume").toString().split(u' ').last();
        // The word is the last one of the first singer's description. Finding at least 12 singers
        // by it shows that descriptions are searched, not just names.
        const auto described = m_server.api("/pcsong/search", {{"str", word}});
        QVERIFY(described.json.value("singer").toArray().size() >= 12);
        // Three spaces count as no search at all and find nothing, whereas the empty letter above
        // lists everyone.
        const auto blank = m_server.api("/pcsong/search", {{"str", "   "}});
        QVERIFY(succeeded(blank) && blank.json.value("list").toArray().isEmpty()
                && blank.json.value("singer").toArray().isEmpty());
    }

    void requestsTheServiceRefuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Fields every request has to carry. The bodies are written by hand and sent with post(),
        // because api() supplies these fields itself and could not send a request without them.
        // There are no braces, so a row can add its own fields.
        const QByteArray common = "\"deviceid\":\"d\",\"platform\":\"linux\",\"appversion\":\"1.0.0\"";
        // The columns are path, body, expected status and expected errorCode. In these rows 9
        // answers a body that cannot be used, 4 an id that does not exist and 11 a missing or
        // invalid session, all with status 200.
        QTest::newRow("no common fields") << "/home/homelist" << QByteArray("{}") << 200 << "9";
        QTest::newRow("not JSON") << "/home/homelist" << QByteArray("id=1") << 200 << "9";
        // Song 1001 exists, so the type of the id is the one thing wrong here.
        QTest::newRow("id as a number") << "/pcsong/getPath"
                                        << "{" + common + ",\"id\":1001}" << 200 << "9";
        QTest::newRow("unknown song") << "/pcsong/getPath"
                                      << "{" + common + ",\"id\":\"1\"}" << 200 << "4";
        // Paths are case-sensitive: the same path with a capital P works in likesAreTheAlbumTwo().
        // This is the only row with another status, and its empty code means there is no errorCode
        // to compare.
        QTest::newRow("path in another case") << "/palbum/addmusic"
                                              << "{" + common + "}" << 404 << "";
        QTest::newRow("signed out: user info") << "/Pcuser/getUserInfo"
                                               << "{" + common + "}" << 200 << "11";
        QTest::newRow("signed out: favourite") << "/palbum/favoriteAlbum"
                                               << "{" + common + ",\"albumid\":\"101\"}" << 200 << "11";
        QTest::newRow("signed out: download") << "/download/getPath"
                                              << "{" + common + ",\"id\":\"1001\"}" << 200 << "11";
        // A token the server never gave out is treated like no token, with the same code 11.
        QTest::newRow("unknown token") << "/PAlbum/getUserAlbum"
                                       << "{" + common + ",\"token\":\"abc\",\"userid\":\"7\"}" << 200 << "11";
    }

    void requestsTheServiceRefuses()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto reply = m_server.post(path, body);
        QCOMPARE(reply.status, status);
        // A refusal by code must also bring a message as text; the row with status 404 has neither
        // to check.
        if (!code.isEmpty()) {
            QCOMPARE(reply.json.value("errorCode"), QJsonValue(code));
            QVERIFY(isText(reply.json, "msg"));
        }
    }

    void tokenOfAnotherUserIsNoSession()
    {
        const QString token = m_server.login("7");
        QVERIFY(succeeded(m_server.api("/Pcuser/getUserInfo", {}, token, "7")));
        // The token is valid, but for user 7. Sent with user id 8 it gets code 11, the same as
        // being signed out, so a token counts only together with its own user.
        QCOMPARE(m_server.api("/Pcuser/getUserInfo", {}, token, "8").json.value("errorCode"), QJsonValue("11"));
        // The path exists but is not answered to GET, hence 405 and not 404.
        QCOMPARE(m_server.get("/home/homelist").status, 405);
    }

    void likesAreTheAlbumTwo()
    {
        const QString token = m_server.login("501");
        // Binds the token and user id that must go together, so the calls below give just the path
        // and their own fields.
        auto call = [&](const QString &path, const QJsonObject &fields = {}) {
            return m_server.api(path, fields, token, "501");
        };
        // The flag is text, "0" or "1". Starting from "0" relies on user 501 having liked nothing
        // before.
        QCOMPARE(call("/Palbum/isLikeMusic", {{"songid", "1005"}}).json.value("isLike"), QJsonValue("0"));
        // There is no separate call for liking: a song is liked by adding it to album 2.
        QVERIFY(succeeded(call("/Palbum/addmusic", {{"songid", "1005"}, {"albumid", "2"}})));
        QCOMPARE(call("/Palbum/isLikeMusic", {{"songid", "1005"}}).json.value("isLike"), QJsonValue("1"));
        const auto liked = call("/PcAlbumSong/getSongList", {{"id", "2"}});
        QVERIFY(succeeded(liked) && isAlbum(liked.json.value("album").toObject()));
        // Album 2 carries the asking user's id as its owner, so the one id stands for a different
        // album for each user.
        QCOMPARE(liked.json.value("album").toObject().value("userid").toString(), QStringLiteral("501"));
        QCOMPARE(liked.json.value("list").toArray().first().toObject().value("id").toString(), QStringLiteral("1005"));
        // Unliking has its own path and needs no album id, unlike adding.
        QVERIFY(succeeded(call("/Palbum/removeLikeAlbum", {{"songid", "1005"}})));
        QCOMPARE(call("/Palbum/isLikeMusic", {{"songid", "1005"}}).json.value("isLike"), QJsonValue("0"));
        // Another user's likes are their own.
        QCOMPARE(m_server.api("/Palbum/isLikeMusic", {{"songid", "1005"}}).json.value("isLike"), QJsonValue("0"));
        // Users can fill and empty this album but not delete it, even though they own it. The code
        // is 7, as for changing someone else's album.
        QCOMPARE(call("/palbum/deleteAlbum", {{"albumid", "2"}}).json.value("errorCode"), QJsonValue("7"));
    }

    void personalAlbums()
    {
        const QString token = m_server.login("502");
        auto call = [&](const QString &path, const QJsonObject &fields = {}) {
            return m_server.api(path, fields, token, "502");
        };
        // The name consists of two characters from Unicode's private use area, so the server has
        // to accept more than plain letters.
        const auto made = call("/Palbum/addAlbum", {{"name", QString(QChar(0xE2B1)) + QChar(0xE268)}});
        QVERIFY(succeeded(made) && isInteger(made.json.value("num")));
        // The new id comes back as a number, but requests need ids as text: sending it on
        // unchanged would be refused with code 9.
        const QString id = QString::number(made.json.value("num").toInteger());
        const auto mine = call("/Palbum/getAlbumList");
        QVERIFY(allOf(mine.json.value("list"), isAlbum));
        // Only the album just made is listed. The liked songs are left out here, though they
        // appear in the grouped answer further down.
        QCOMPARE(mine.json.value("list").toArray().size(), 1);
        QCOMPARE(mine.json.value("list").toArray().first().toObject().value("id").toString(), id);

        QVERIFY(succeeded(call("/Palbum/addmusic", {{"songid", "1010"}, {"albumid", id}})));
        QVERIFY(succeeded(call("/Palbum/addmusic", {{"songid", "1011"}, {"albumid", id}})));
        // Two songs go in and 1010 comes out again, so exactly one, 1011, must be left.
        QVERIFY(succeeded(call("/Palbum/deleteAlbumMusic", {{"songid", "1010"}, {"albumid", id}})));
        const auto album = call("/PcAlbumSong/getSongList", {{"id", id}});
        QCOMPARE(album.json.value("list").toArray().size(), 1);
        QCOMPARE(album.json.value("album").toObject().value("userid").toString(), QStringLiteral("502"));

        // Someone else may read it but not change it.
        const QString other = m_server.login("503");
        // User 503 is properly signed in, so the refusal is 7, for an album that is not theirs,
        // and not 11.
        QCOMPARE(m_server.api("/Palbum/addmusic", {{"songid", "1012"}, {"albumid", id}}, other, "503")
                     .json.value("errorCode"),
                 QJsonValue("7"));

        const auto groups = call("/PAlbum/getUserAlbum");
        QVERIFY(succeeded(groups));
        const QJsonArray list = groups.json.value("list").toArray();
        // There are always two groups, the user's own albums first and the favourites second;
        // favouritesCount() relies on that order. The second is still sent when it has nothing in
        // it, as here.
        QCOMPARE(list.size(), 2);
        for (const QJsonValue &group : list) {
            QVERIFY(isText(group.toObject(), "text") && isInteger(group.toObject().value("type")));
            QVERIFY(allOf(group.toObject().value("list"), isAlbum));
        }
        QCOMPARE(list.at(0).toObject().value("list").toArray().size(), 2); // liked songs and the new one

        QVERIFY(succeeded(call("/palbum/deleteAlbum", {{"albumid", id}})));
        QVERIFY(call("/Palbum/getAlbumList").json.value("list").toArray().isEmpty());
    }

    void favouritesCount()
    {
        // Reads album 105 anew as a given user. Empty token and user id stand for someone signed
        // out.
        auto album = [&](const QString &token, const QString &user) {
            return m_server.api("/PcAlbumSong/getSongList", {{"id", "105"}}, token, user)
                .json.value("album")
                .toObject();
        };
        const QString token = m_server.login("504");
        const QJsonObject before = album(token, "504");
        // The mark is text: "1" means not a favourite and "2" means a favourite.
        QCOMPARE(before.value("isfavorite").toString(), QStringLiteral("1"));
        QVERIFY(succeeded(m_server.api("/palbum/favoriteAlbum", {{"albumid", "105"}}, token, "504")));
        const QJsonObject after = album(token, "504");
        QCOMPARE(after.value("isfavorite").toString(), QStringLiteral("2"));
        // The count is compared with its earlier value because the album starts with a number of
        // its own.
        QCOMPARE(after.value("fnum").toString().toInt(), before.value("fnum").toString().toInt() + 1);
        // Everyone sees the count; only the user sees the mark.
        QCOMPARE(album({}, {}).value("fnum"), after.value("fnum"));
        QCOMPARE(album({}, {}).value("isfavorite").toString(), QStringLiteral("1"));
        // Entry 1 is the second group, the favourites.
        const QJsonArray marked = m_server.api("/PAlbum/getUserAlbum", {}, token, "504")
                                      .json.value("list")
                                      .toArray()
                                      .at(1)
                                      .toObject()
                                      .value("list")
                                      .toArray();
        QCOMPARE(marked.size(), 1);
        QCOMPARE(marked.first().toObject().value("id").toString(), QStringLiteral("105"));
        QVERIFY(succeeded(m_server.api("/palbum/deleteFavoriteAlbum", {{"albumid", "105"}}, token, "504")));
        // Taking the mark away lowers the count by one again, so the album ends as it began.
        QCOMPARE(album(token, "504").value("fnum"), before.value("fnum"));
    }

    void membership()
    {
        const QString token = m_server.login("505");
        // Song 1007 is for members only.
        const auto detail = m_server.api("/pcsong/getPath", {{"id", "1007"}}, token, "505");
        // listingpay is 1 while this user may not hear the full song and turns 0 once membership
        // is set below.
        QCOMPARE(detail.json.value("listingpay").toInt(), 1);
        // The user is signed in, so the code is 12, for lacking membership, where a signed-out
        // download gets 11.
        QCOMPARE(m_server.api("/download/getPath", {{"id", "1007"}}, token, "505").json.value("errorCode"),
                 QJsonValue("12"));
        QVERIFY(m_server.api("/Pcuser/getMemberList", {}, token, "505").json.value("list").toArray().isEmpty());

        // Gives the user a membership directly through the control path, as no purchase is made
        // here. It has to come after the refusals above, which would otherwise succeed.
        QVERIFY(
            m_server
                .control(
                    "membership",
                    {{"userid", "505"}, {"vip", 1}, {"membertime", "2030-01-01"}, {"songcount", "9"}, {"buy", "33"}})
                .json.value("ok")
                .toBool());
        QVERIFY(succeeded(m_server.api("/download/getPath", {{"id", "1007"}}, token, "505")));
        QCOMPARE(m_server.api("/pcsong/getPath", {{"id", "1007"}}, token, "505").json.value("listingpay").toInt(), 0);
        const QJsonObject user = m_server.api("/Pcuser/getUserInfo", {}, token, "505").json.value("user").toObject();
        QCOMPARE(user.value("vip").toInt(), 1);
        QVERIFY(isText(user, "id") && isText(user, "name") && isText(user, "photos") && isText(user, "membertime"));

        const QJsonArray bought = m_server.api("/Pcuser/getMemberList", {}, token, "505").json.value("list").toArray();
        // The list was empty before, so this single record comes from the membership just set.
        QCOMPARE(bought.size(), 1);
        const QJsonObject record = bought.first().toObject();
        QVERIFY(isText(record, "id") && isText(record, "name") && record.value("now") == QJsonValue(1));
        // The record's id is passed on just as it was received, which works because it is text
        // already.
        const auto songs = m_server.api("/Pcuser/getMemberSong", {{"memberid", record.value("id")}}, token, "505");
        QVERIFY(succeeded(songs) && allOf(songs.json.value("list"), isSong));
        QVERIFY(!songs.json.value("list").toArray().isEmpty());
    }

    void versionAnswer_data()
    {
        // Each answer is the body sent to the control path, and accepted tells whether the server
        // should take it over.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("nothing new") << QByteArray("{\"type\":0}") << true;
        QTest::newRow("installer offered")
            << QByteArray("{\"type\":1,\"web\":\"http://127.0.0.1:1/x.dmg\",\"textLatin\":\"xine\"}") << true;
        QTest::newRow("page required") << QByteArray("{\"type\":2,\"web\":\"https://example.org/download\"}") << true;
        // Differs from the row before only in the kind of address, so that alone is the reason for
        // refusing it.
        QTest::newRow("file address") << QByteArray("{\"type\":2,\"web\":\"file:///etc/passwd\"}") << false;
        // The type has to be a number; the same value as text is turned down.
        QTest::newRow("type as text") << QByteArray("{\"type\":\"1\"}") << false;
    }

    void versionAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, accepted);
        // The rows share one server, so the answer in force is the one the last accepted row left.
        // It is read first to show that a refused one changes nothing.
        const QJsonObject before = m_server.api("/home/getVersion").json;
        const auto set = m_server.post("/_control/version", answer);
        QCOMPARE(set.json.value("ok").toBool(), accepted);
        const QJsonObject now = m_server.api("/home/getVersion").json;
        // Holds for refused rows too: whatever was sent, the client must still get an answer it
        // can read.
        QVERIFY(isInteger(now.value("type")) && optionalText(now, "web") && optionalText(now, "text"));
        if (!accepted) {
            QCOMPARE(now, before);
            return;
        }
        const QJsonObject wanted = QJsonDocument::fromJson(answer).object();
        QCOMPARE(now.value("type"), wanted.value("type"));
        // If neither side has an address, both values are undefined and compare equal, which
        // covers the row with type 0.
        QCOMPARE(now.value("web"), wanted.value("web"));
        // The text is set under the name textLatin but given to the client as text. Only its
        // presence is compared, not its content.
        QCOMPARE(now.contains("text"), wanted.contains("textLatin"));
    }
};

QTEST_GUILESS_MAIN(TestStandinApi)
#include "tst_standin_api.moc"
