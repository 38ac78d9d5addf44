/*
 * Checks dictionary lookup by typed prefix and by preceding word, and the handling of the
 * dictionary file on disk, against small SQLite files written by the tests themselves.
 * writeDictionary turns Row values into tables; initTestCase uses it to build one asset, which
 * m_db then holds open for the lookup tests. Tests of copying, damage, closing and large tables
 * open their own Db objects, so they leave m_db alone. The last test sends the same asset through
 * the engine's shared dictionary to check how rule candidates and dictionary words are merged.
 */
#include "ime_input/char_convertor.h"
#include "ime_input/db.h"
#include "ime_test_util.h"
#include "ime_input/shape_util.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ime;

namespace {

struct Row
{
    QString table;
    QString latin;
    // Its first code has to belong to the table named above, since a lookup by word picks the
    // table from that code.
    QString word; // hex code points
    int count;
    // A null value is stored without conversion; an empty one stands for a row that has no words
    // to offer.
    QString relations; // hex code points, words separated by commas
};

QString relationText(const QString &hexWords)
{
    QStringList words;
    // split keeps empty parts, so "A,,B" becomes three words with an empty one in the middle,
    // which emptyPiecesOfRelationsKept relies on.
    for (const QString &hex : hexWords.split(u','))
        words.append(codesToText(hex));
    return words.join(u',');
}

// Writes a dictionary with the given tables (all 25 when empty) and rows.
bool writeDictionary(const QString &path, const QList<Row> &rows, QStringList tables = {})
{
    if (tables.isEmpty()) {
        for (QChar c : QStringLiteral("aei\u028Aunbphgmlsxtdqjyrwfkzc"))
            tables.append(QString(c));
    }
    bool ok = true;
    {
        // The inner block destroys the query and the connection handle before removeDatabase runs;
        // Qt warns that the connection is still in use if either is alive then.
        QSqlDatabase connection = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        connection.setDatabaseName(path);
        ok = connection.open();
        QSqlQuery query(connection);
        // One transaction around all tables and rows spares SQLite a separate commit for each
        // statement.
        connection.transaction();
        for (const QString &table : std::as_const(tables)) {
            // A table name cannot be a bound parameter, so it is put into the text in double
            // quotes. Once ok is false, the remaining statements are skipped.
            ok = ok
                && query.exec(QStringLiteral("CREATE TABLE \"%1\" (word TEXT, latin TEXT, "
                                             "count INTEGER, shape TEXT, relations TEXT)")
                                  .arg(table));
        }
        for (const Row &row : rows) {
            ok = ok && query.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?, ?, ?, ?)").arg(row.table));
            const QString word = codesToText(row.word);
            query.addBindValue(word);
            query.addBindValue(row.latin);
            query.addBindValue(row.count);
            // The shape is computed from the word here, so a fixture row can be found by any word
            // that has the same shape.
            query.addBindValue(ShapeUtil::getShape(word));
            query.addBindValue(row.relations.isNull() ? QString() : relationText(row.relations));
            ok = ok && query.exec();
            if (!ok)
                qWarning() << query.lastError().text();
        }
        // commit stands before ok, so the transaction is ended even after a failed insert, and the
        // earlier failure is still returned.
        ok = connection.commit() && ok;
        connection.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Name of the round vowel's table, which is separate from the table with the plain letter u.
// Literals such as u'a' are single tokens and do not refer to this constant.
const QString u = QStringLiteral("\u028A");

} // namespace

class TestDb : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the fixture written by initTestCase. Other tests copy or open it and expect its
    // bytes to stay the same.
    QString m_asset;
    // Declared after m_dir and therefore destroyed before it, so the connection is gone when the
    // temporary folder is deleted.
    Db m_db;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_asset = m_dir.filePath("asset.sqlite");
        QList<Row> rows;
        // Ten b-words with rising counts, and two with equal counts to pin the tie order.
        for (int k = 1; k <= 10; ++k)
            rows.append({"b",
                         "ba" + QString(QChar(u'a' + k)),
                         "E2C1 E26D E2" + QString::number(k + 0xB0, 16).toUpper(),
                         k * 10,
                         {}});
        // Counts 5 and 4 lie below the generated 10 to 100, so these two rows appear only for
        // prefixes that leave room among the seven best.
        rows.append({"b", "bagsh", "E2C1 E26D E2D8 E301 E2D6", 5, {}});
        rows.append({"b", "bagshi", "E2C1 E26D E2EE E301 E306 E27B", 4, {}});
        // The latin column holds the round vowel itself, not the o or v that a user types; the
        // lookup has to convert those keys first.
        rows.append({u, u + u + "d", "E284 E289 E311", 3, {}});
        rows.append({u, u + "n", "E291 E2B5", 9, {}});
        rows.append({"a", "a%b", "E266 E2C3", 1, {}});
        rows.append({"a", "a_c", "E266 E340", 1, {}});
        // This row would match "a%" and "a_" if those signs acted as wildcards, and its count of 2
        // would put it ahead of the literal matches.
        rows.append({"a", "abc", "E266 E2C5 E340", 2, {}});
        rows.append({"a", "a\\b", "E266 E2C3 E2C3", 1, {}});
        rows.append({"a", "a'b", "E266 E2C3 E2C3 E2C3", 1, {}});
        rows.append({"a", "aNa", "E266 E2BC E268", 1, {}});
        rows.append({"h", "ha", "E2D2", 1, "E2C1 E26D,E2FE E26C,E308 E268"});
        rows.append({"z", "Ra", "E348 E268", 1, "E2C1 E27C"});
        // The two "nom" rows differ in their middle code but share a shape. Their counts, 1 and 7,
        // decide whose relations a lookup by shape returns.
        rows.append({"n", "nom", "E2B1 E289 E2F3", 1, "E308 E268,,E2C1 E27C"});
        rows.append({"n", "nom", "E2B1 E291 E2F3", 7, "E2B1 E276 E2BB"});
        rows.append({"n", "nomi", "E2B1 E289 E2F3 E27B", 1, ""});
        rows.append({"n", "nar", "E2B1 E26C E325", 6, {}});
        rows.append({"d", "dund", "E30E E2A9 E2B8 E311", 1, {}});
        rows.append({"d", "dunda", "E30E E2A9 E2B8 E313 E268", 2, {}});
        QStringList tables;
        // Leaving one table out lets the lookup tests reach a missing table both by prefix and by
        // word.
        for (QChar c : QStringLiteral("aei\u028Aunbphgmlsxtdqjyrwfzc"))
            tables.append(QString(c));
        QVERIFY(writeDictionary(m_asset, rows, tables)); // no table k
        m_db.openFile(m_asset);
        QVERIFY(m_db.isOpen());
    }

    void firstStartCopiesSecondKeeps()
    {
        // Neither folder of this path exists yet, so init has to create both before it can copy.
        const QString documents = m_dir.filePath("documents/nested");
        const QString copy = documents + "/ime.db";
        {
            // The block destroys the first Db before the second one opens the same copy, much as a
            // restart of the program would.
            Db first;
            first.init(documents, m_asset);
            QVERIFY(first.isOpen());
            QCOMPARE(contentOf(copy), contentOf(m_asset));
            QCOMPARE(first.dbSuggestion("bagsh").size(), 2);
        }

        // A later, different asset must not replace the copy already made.
        const QString newer = m_dir.filePath("newer.sqlite");
        // Has a single row for "bagsh", so a lookup that used this file would give one word
        // instead of the two checked below.
        QVERIFY(writeDictionary(newer, {{"b", "bagsh", "E2C1 E26C", 1, {}}}));
        const QByteArray before = contentOf(copy);
        Db second;
        second.init(documents, newer);
        QVERIFY(second.isOpen());
        QCOMPARE(contentOf(copy), before);
        QCOMPARE(second.dbSuggestion("bagsh").size(), 2);

        // Already open: a further init changes nothing.
        second.init(m_dir.filePath("elsewhere"), newer);
        QVERIFY(!QFile::exists(m_dir.filePath("elsewhere/ime.db")));
    }

    // A copy that is not a dictionary (damaged, cut short, or another database) would count
    // as open and give nothing for good: it is replaced by the shipped one.
    void aDamagedCopyIsReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("half a file") << "half";
        QTest::newRow("other columns") << "foreign";
        QTest::newRow("no tables") << "empty";
    }
    void aDamagedCopyIsReplaced()
    {
        QFETCH(QString, kind);
        const QString documents = m_dir.filePath(QStringLiteral("damaged-") + kind);
        QDir().mkpath(documents);
        const QString copy = documents + "/ime.db";
        if (kind == QLatin1String("random") || kind == QLatin1String("half")) {
            QByteArray bytes = contentOf(m_asset);
            if (kind == QLatin1String("random")) {
                // The bytes depend only on the index, so each run damages the file in the same
                // way: index 0 gives 13, index 1 gives 7932 % 251 = 151. The file header is
                // overwritten too.
                for (qsizetype i = 0; i < bytes.size(); ++i)
                    bytes[i] = char((i * 7919 + 13) % 251);
            } else {
                // Keeps the SQLite header at the start of the file, so the damage cannot be
                // recognized from the first bytes alone.
                bytes.truncate(bytes.size() / 2);
            }
            QFile file(copy);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        } else {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(copy);
            QVERIFY(other.open());
            // The first case has a table with a dictionary name but other columns; the second has
            // none of the dictionary's tables. Both are valid SQLite files, so a check that the
            // file opens would accept them.
            if (kind == QLatin1String("foreign"))
                QVERIFY(QSqlQuery(QStringLiteral("CREATE TABLE a (name TEXT, value INTEGER)"), other).isActive());
            else
                QVERIFY(QSqlQuery(QStringLiteral("CREATE TABLE notes (text TEXT)"), other).isActive());
            other.close();
            // Drops the last handle to the connection, which removeDatabase needs to release it
            // without a warning.
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        }
        Db dictionary;
        // Must come before init. It also makes the test fail if the warning is not printed, so the
        // replacement cannot happen silently.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not usable; replacing it")));
        dictionary.init(documents, m_asset);
        QVERIFY(dictionary.isOpen());
        QCOMPARE(dictionary.dbSuggestion("bagsh").size(), 2);
        // Equal bytes show that the copy was replaced as a whole and not repaired or extended.
        QCOMPARE(contentOf(copy), contentOf(m_asset));
    }

    void missingAssetLeavesItClosed()
    {
        const QString documents = m_dir.filePath("no-asset");
        Db dictionary;
        dictionary.init(documents, m_dir.filePath("absent.sqlite"));
        QVERIFY(!dictionary.isOpen());
        // A failed first start must not leave a file behind in the place of the copy.
        QVERIFY(!QFile::exists(documents + "/ime.db"));
        QVERIFY(dictionary.dbSuggestion("ba").isEmpty());
    }

    void suggestionsBestFirstAtMostSeven_data()
    {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("expected");
        // Twelve rows match. The seven best have counts 100 down to 40, which are k = 10 to 4 and
        // so the codes E2BA to E2B4.
        QTest::newRow("one letter, ten rows") << "b"
                                              << "E2C1 E26D E2BA | E2C1 E26D E2B9 | E2C1 E26D E2B8 | E2C1 E26D E2B7 | "
                                                 "E2C1 E26D E2B6 | E2C1 E26D E2B5 | E2C1 E26D E2B4";
        QTest::newRow("prefix, ten rows") << "ba"
                                          << "E2C1 E26D E2BA | E2C1 E26D E2B9 | E2C1 E26D E2B8 | E2C1 E26D E2B7 | "
                                             "E2C1 E26D E2B6 | E2C1 E26D E2B5 | E2C1 E26D E2B4";
        // The generated row for k = 6 is "bag" with count 60, followed by "bagsh" with 5 and
        // "bagshi" with 4.
        QTest::newRow("longer prefix") << "bag"
                                       << "E2C1 E26D E2B6 | E2C1 E26D E2D8 E301 E2D6 | E2C1 E26D E2EE E301 E306 E27B";
        QTest::newRow("whole word") << "bagshi"
                                    << "E2C1 E26D E2EE E301 E306 E27B";
        QTest::newRow("no match") << "bz"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        // Both rows of the round vowel's table match, with count 9 before count 3.
        QTest::newRow("o becomes the round vowel") << "o"
                                                   << "E291 E2B5 | E284 E289 E311";
        // Each of the two keys becomes the round vowel, so the prefix is that vowel twice and the
        // row with "n" drops out.
        QTest::newRow("ov") << "ov"
                            << "E284 E289 E311";
        QTest::newRow("vo") << "vo"
                            << "E284 E289 E311";
        QTest::newRow("capital O is no table") << "Ov"
                                               << "";
        // The stored spelling is "aNa"; this row and the next one reach it with either case of the
        // second letter.
        QTest::newRow("letter case ignored") << "aN"
                                             << "E266 E2BC E268";
        QTest::newRow("letter case ignored, lower") << "an"
                                                    << "E266 E2BC E268";
        QTest::newRow("percent is literal") << "a%"
                                            << "E266 E2C3";
        QTest::newRow("underscore is literal") << "a_"
                                               << "E266 E340";
        QTest::newRow("backslash is literal") << "a\\"
                                              << "E266 E2C3 E2C3";
        QTest::newRow("quote is literal") << "a'"
                                          << "E266 E2C3 E2C3 E2C3";
        // If the quote ended the SQL string, the added condition would match every row of table a;
        // as plain text it matches none.
        QTest::newRow("quote cannot extend the query") << "a' OR 1=1 --"
                                                       << "";
        // The first character selects the table, so a quote or percent sign there has to give an
        // empty list and not reach the SQL as part of a name.
        QTest::newRow("quote as the table") << "\"a"
                                            << "";
        QTest::newRow("percent as the table") << "%"
                                              << "";
        QTest::newRow("table missing from the file") << "k"
                                                     << "";
    }

    void suggestionsBestFirstAtMostSeven()
    {
        QFETCH(QString, latin);
        QFETCH(QString, expected);
        // Both sides are compared as hex, so a failure shows code points instead of characters
        // that a terminal may not display.
        QCOMPARE(toHex(m_db.dbSuggestion(latin)), toHex(candidateList(expected)));
    }

    void nextWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        // E2D2 lies in the range E2CE to E2E0, which tableOfCode assigns to h. The three words
        // come back in their stored order.
        QTest::newRow("q isolate is filed under h") << "E2D2"
                                                    << "E2C1 E26D | E2FE E26C | E308 E268";
        QTest::newRow("zr is filed under z") << "E348 E268"
                                             << "E2C1 E27C";
        // The word asked for is not stored, but it has the shape of both "nom" rows; the answer
        // comes from the one with count 7.
        QTest::newRow("found by shape, largest count wins") << "E2B1 E28A E2F3"
                                                            << "E2B1 E276 E2BB";
        // The row exists, yet its empty relations must give an empty list and not a list with one
        // empty word.
        QTest::newRow("empty value: nothing to offer") << "E2B1 E289 E2F3 E27B"
                                                       << "";
        QTest::newRow("unknown shape") << "E2B1 E26C"
                                       << "";
        // There is no first code to choose a table by, so this has to be handled before the table
        // is looked up.
        QTest::newRow("empty word") << ""
                                    << "";
        QTest::newRow("table missing from the file") << "E333 E268"
                                                     << "";
    }

    void nextWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        QCOMPARE(toHex(m_db.nextSuggestion(codesToText(word))), toHex(candidateList(expected)));
    }

    // A short prefix with many rows is answered by walking the rows by count, a longer one
    // by sorting its rows; both must give the same words in the same order, ties included.
    void broadAndNarrowPrefixesAgree()
    {
        QList<Row> rows;
        QList<std::tuple<int, QString, QString>> expected; // count, latin, word
        for (int k = 0; k < 400; ++k) {
            const QString latin = QStringLiteral("ga%1").arg(k % 7 == 0 ? "X" : "x") + QString::number(k);
            // Counts take the values 0 to 10 over 400 rows, so each value is shared by many rows
            // and the tie order decides most places. For k = 7 the row is "gaX7" with count 259 %
            // 11 = 6.
            const int count = (k * 37) % 11;
            // The remainder and the quotient by 200 together make each word different: k = 7 and k
            // = 207 share the second code and differ in the third.
            const QString hex = QStringLiteral("E2E1 %1 %2").arg(0xE264 + k % 200, 0, 16).arg(0xE264 + k / 200, 0, 16);
            rows.append({"g", latin, hex, count, {}});
            expected.append({count, latin, codesToText(hex)});
        }
        const QString path = m_dir.filePath("many.sqlite");
        QVERIFY(writeDictionary(path, rows, {"g"}));
        Db dictionary;
        QVERIFY(dictionary.openFile(path));

        // Works out the expected answer from the rows in memory, without SQL: filter by prefix,
        // sort, and keep the first seven.
        auto best = [&](const QString &prefix) {
            QList<std::tuple<int, QString, QString>> matching;
            for (const auto &row : std::as_const(expected)) {
                if (std::get<1>(row).startsWith(prefix, Qt::CaseInsensitive))
                    matching.append(row);
            }
            std::sort(matching.begin(), matching.end(), [](const auto &a, const auto &b) {
                if (std::get<0>(a) != std::get<0>(b))
                    return std::get<0>(a) > std::get<0>(b);
                // Ties go by latin and then by word, in code unit order. Case counts here although
                // it does not in the match, so "gaX" sorts before "gax".
                return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
            });
            QStringList words;
            for (qsizetype k = 0; k < qMin<qsizetype>(7, matching.size()); ++k)
                words.append(std::get<2>(matching.at(k)));
            return words;
        };
        // The prefixes go from all 400 rows down to none: "gax1" matches 111 rows, "gax39" matches
        // 11 and "gax399" one, stored as "gaX399". "gaX1" and "gax1" must give the same answer.
        for (const char *prefix : {"g", "ga", "gax", "gaX1", "gax1", "gax39", "gax399", "gay"})
            QCOMPARE(toHex(dictionary.dbSuggestion(prefix)), toHex(best(prefix)));
    }

    void emptyPiecesOfRelationsKept()
    {
        // Only the lower-count row of this shape carries the empty piece; read it directly.
        const QString path = m_dir.filePath("pieces.sqlite");
        QVERIFY(writeDictionary(path, {{"n", "nom", "E2B1 E289 E2F3", 1, "E308 E268,,E2C1 E27C"}}, {"n"}));
        Db dictionary;
        QVERIFY(dictionary.openFile(path));
        const QStringList next = dictionary.nextSuggestion(codesToText("E2B1 E289 E2F3"));
        // The empty piece keeps its place between the two words, so the list has three entries.
        QCOMPARE(next.size(), 3);
        QVERIFY(next.at(1).isEmpty());
        // The file holds only table n.
        QVERIFY(dictionary.dbSuggestion("ba").isEmpty());
        QVERIFY(dictionary.nextSuggestion(codesToText("E2C1 E26D")).isEmpty());
    }

    void closedGivesNothing()
    {
        Db never;
        QVERIFY(never.dbSuggestion("ba").isEmpty());
        QVERIFY(never.nextSuggestion(codesToText("E2D2")).isEmpty());

        Db closed;
        QVERIFY(closed.openFile(m_asset));
        // Shows that the dictionary had words before close, so the empty lists below are the
        // effect of closing.
        QVERIFY(!closed.dbSuggestion("ba").isEmpty());
        closed.close();
        QVERIFY(!closed.isOpen());
        QVERIFY(closed.dbSuggestion("ba").isEmpty());
        QVERIFY(closed.nextSuggestion(codesToText("E2D2")).isEmpty());

        Db notADictionary;
        const QString junk = m_dir.filePath("junk.sqlite");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all");
        // Closing writes the buffered text to disk before the file is opened as a database.
        file.close();
        // The result is not checked, because SQLite can open such a file without an error and fail
        // at the first read. What counts is that lookups give nothing.
        notADictionary.openFile(junk);
        QVERIFY(notADictionary.dbSuggestion("ba").isEmpty());
        QVERIFY(notADictionary.nextSuggestion(codesToText("E2D2")).isEmpty());
    }

    void readOnly()
    {
        // Reaches the connection that m_db uses through its name; false keeps Qt from opening it
        // if it is closed.
        QSqlQuery query(QSqlDatabase::database(m_db.connectionName(), false));
        QVERIFY(!query.exec("DELETE FROM \"b\""));
        QCOMPARE(m_db.dbSuggestion("ba").size(), 7);
    }

    void tableOfCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("table");
        // The ranges follow each other without a gap, so testing both ends of each pins every
        // border between tables. A table can own several ranges, as e, h, l, z and c do.
        const QList<std::tuple<int, int, QString>> ranges{
            {0xE234, 0xE26F, "a"}, {0xE270, 0xE278, "e"}, {0xE279, 0xE282, "i"}, {0xE283, 0xE292, u},
            {0xE293, 0xE2AC, "u"}, {0xE2AD, 0xE2B0, "e"}, {0xE2B1, 0xE2C0, "n"}, {0xE2C1, 0xE2C7, "b"},
            {0xE2C8, 0xE2CD, "p"}, {0xE2CE, 0xE2E0, "h"}, {0xE2E1, 0xE2F0, "g"}, {0xE2F1, 0xE2F6, "m"},
            {0xE2F7, 0xE2FC, "l"}, {0xE2FD, 0xE302, "s"}, {0xE303, 0xE307, "x"}, {0xE308, 0xE30D, "t"},
            {0xE30E, 0xE314, "d"}, {0xE315, 0xE317, "q"}, {0xE318, 0xE31D, "j"}, {0xE31E, 0xE321, "y"},
            {0xE322, 0xE328, "r"}, {0xE329, 0xE32C, "w"}, {0xE32D, 0xE332, "f"}, {0xE333, 0xE33E, "k"},
            {0xE33F, 0xE341, "c"}, {0xE342, 0xE344, "z"}, {0xE345, 0xE347, "h"}, {0xE348, 0xE34A, "z"},
            {0xE34B, 0xE34D, "l"}, {0xE34E, 0xE34E, "z"}, {0xE34F, 0xFFFF, "c"},
        };
        for (const auto &[first, last, table] : ranges) {
            QTest::addRow("%04X", first) << first << table;
            QTest::addRow("%04X", last) << last << table;
        }
    }

    void tableOfCode()
    {
        QFETCH(int, code);
        QFETCH(QString, table);
        QCOMPARE(Db::latinForCode(char16_t(code)), table);
    }

    // The shared dictionary feeds the engine: fixed word, first rule candidate, dictionary
    // words, further rule candidates; a look-alike keeps the first place and the last form.
    void mergedSuggestion_data()
    {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("expected");
        // The rules alone give E2C1 E26D E2EE E301 E2D6. The stored word has the same shape, so it
        // takes over that first place, and the rule form is not listed again.
        QTest::newRow("dictionary look-alike replaces the rule candidate")
            << "bagsh"
            << "E2C1 E26D E2D8 E301 E2D6 | E2C1 E26D E2EE E301 E306 E27B";
        // The rules give four candidates. "dunda", with the larger count, goes in after the first;
        // the stored "dund" equals that first candidate and is not repeated.
        QTest::newRow("dictionary words after the first rule candidate")
            << "dund"
            << "E30E E2A9 E2B8 E311 | E30E E2A9 E2B8 E313 E268 | "
               "E310 E2A9 E2B8 E311 | E30E E2A9 E2B8 E312 | E310 E2A9 E2B8 E312";
        // The dictionary gives "nom" with count 7, "nar" with 6, then the "nom" with count 1. The
        // last one replaces the form of the first but stays in its place, so E2B1 E289 E2F3 stands
        // before "nar".
        QTest::newRow("fixed word stays first")
            << "n"
            << "E28D | E2B3 | E2B1 E289 E2F3 | E2B1 E26C E325 | E2B1 E289 E2F3 E27B";
        QTest::newRow("round vowel key") << "oo"
                                         << "E284 E285 | E284 E289 E311 | E284 E286";
    }

    void mergedSuggestion()
    {
        QFETCH(QString, latin);
        QFETCH(QString, expected);
        // suggestion and nextSuggestion read the dictionary returned by db(), not m_db, so the
        // fixture has to be opened there as well.
        db().openFile(m_asset);
        QCOMPARE(toHex(suggestion(latin)), toHex(candidateList(expected)));
        QCOMPARE(toHex(nextSuggestion(codesToText("E2D2"))), QStringLiteral("E2C1 E26D | E2FE E26C | E308 E268"));
    }
};

// The SQLite driver is a plugin and needs an application object to be loaded; this main creates
// one without needing a display.
QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
