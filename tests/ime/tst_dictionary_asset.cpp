/*
 * Checks the contents of the shipped dictionary file: its tables and indexes, the consistency of
 * every row, and whether chosen words can be found. initTestCase opens the file twice, once as a
 * plain SQL connection for reading schema and rows, and once through Db for lookups as the program
 * does them. The row checks compare stored values with what Db and ShapeUtil compute, so a change
 * to either of those calls for a dictionary built to match.
 */
#include "ime_input/char_convertor.h"
#include "ime_input/db.h"
#include "ime_test_util.h"
#include "ime_input/shape_util.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace ime;

// The shipped dictionary, read as the program reads it.
class TestDictionaryAsset : public QObject
{
    Q_OBJECT

    QSqlDatabase m_raw;
    Db m_db;

private Q_SLOTS:
    void initTestCase()
    {
        // A named connection of its own keeps these queries apart from the one that Db opens.
        m_raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
        m_raw.setDatabaseName(IME_ASSET);
        // Has to be set before open to take effect; it keeps the test from changing the shipped
        // file.
        m_raw.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(m_raw.open());
        QVERIFY(m_db.openFile(IME_ASSET));
    }

    void schema()
    {
        const QStringList expected{"a", "e", "i", "\u028A", "u", "n", "b", "p", "h", "g", "m", "l", "s",
                                   "x", "t", "d", "q",      "j", "y", "r", "w", "f", "k", "z", "c"};
        QStringList tables = m_raw.tables();
        // ANALYZE leaves this statistics table in a file; it holds no words.
        tables.removeAll("sqlite_stat1");
        QCOMPARE(QSet<QString>(tables.cbegin(), tables.cend()), QSet<QString>(expected.cbegin(), expected.cend()));
        for (const QString &table : expected) {
            const QSqlRecord record = m_raw.record(table);
            // Exactly five columns, together with the five names checked below, rules out extra
            // ones.
            QCOMPARE(record.count(), 5);
            for (const char *column : {"word", "latin", "count", "shape", "relations"})
                QVERIFY2(record.contains(column), qPrintable(table + ": " + column));

            // The two lookups need a case-insensitive index led by latin and one led by shape.
            QSqlQuery indexes(m_raw);
            QVERIFY(indexes.exec(QStringLiteral("SELECT name FROM pragma_index_list('%1')").arg(table)));
            bool latin = false;
            bool shape = false;
            while (indexes.next()) {
                QSqlQuery columns(m_raw);
                // seqno 0 is the first column of an index, the one that a search on a single
                // column can use. Without NOCASE on latin, a search that ignores case could not
                // use the index.
                QVERIFY(columns.exec(QStringLiteral("SELECT name, coll FROM pragma_index_xinfo('%1') "
                                                    "WHERE seqno = 0")
                                         .arg(indexes.value(0).toString())));
                QVERIFY(columns.next());
                // Name and collation must hold for the same index, while latin and shape may be
                // led by different ones.
                latin |= columns.value(0) == "latin" && columns.value(1) == "NOCASE";
                shape |= columns.value(0) == "shape";
            }
            QVERIFY2(latin && shape, qPrintable(table));
        }
    }

    void rowsAreConsistent()
    {
        int rows = 0;
        for (const QString &table : m_raw.tables()) {
            if (table.startsWith("sqlite_"))
                continue;
            QSqlQuery query(m_raw);
            QVERIFY(query.exec(QStringLiteral("SELECT word, latin, count, shape, relations FROM \"%1\"").arg(table)));
            while (query.next()) {
                ++rows;
                const QString word = query.value(0).toString();
                const QString latin = query.value(1).toString();
                const QString context = table + ": " + latin;
                QVERIFY2(!word.isEmpty() && !latin.isEmpty(), qPrintable(context));
                // A lookup by word picks the table from the first code, so a row filed elsewhere
                // would not be found.
                QCOMPARE(Db::latinForCode(word.front().unicode()), table);
                // Lookups compare the stored shape with a computed one; an outdated value would
                // hide the row.
                QCOMPARE(query.value(3).toString(), ShapeUtil::getShape(word));
                // Typed o and v become the round vowel before the search, so a spelling stored
                // with either letter could not be reached.
                QVERIFY2(!latin.contains(u'o') && !latin.contains(u'v'), qPrintable(context));
                QVERIFY(query.value(2).toInt() >= 1);
                const QString relations = query.value(4).toString();
                if (!relations.isEmpty()) {
                    // split keeps empty parts, so a doubled or trailing comma fails here instead
                    // of reaching the user as an empty candidate.
                    for (const QString &next : relations.split(u','))
                        QVERIFY2(!next.isEmpty(), qPrintable(context));
                }
            }
        }
        // A lower limit, so that a nearly empty dictionary does not pass just because its few rows
        // are consistent.
        QVERIFY2(rows >= 300, qPrintable(QString::number(rows)));
    }

    void commonWordsComplete_data()
    {
        QTest::addColumn<QString>("latin");
        for (const char *latin : {"monggol", "dagoo", "sonos", "naima", "hugjim", "sayin", "bayarla"})
            QTest::newRow(latin) << latin;
    }

    void commonWordsComplete()
    {
        QFETCH(QString, latin);
        // A look-alike spelling from the program's texts may stand in for the converted one.
        const QString shape = ShapeUtil::getShape(algorithmSuggestion(latin).front());
        QStringList shapes;
        // dbSuggestion returns at most seven words, so the word must be present and also rank
        // among the best for its own spelling.
        for (const QString &word : m_db.dbSuggestion(latin))
            shapes.append(ShapeUtil::getShape(word));
        QVERIFY2(shapes.contains(shape), qPrintable(latin));
    }

    // Asks Db directly for words that the command-line test also uses; a failure here points to
    // the dictionary and not to the program around it.
    void programTextsGiveNextWords()
    {
        // "song" opens the empty song's singer line; its next word comes from there.
        const QStringList next = m_db.nextSuggestion(codesToText("E30E E26C E2EC E291 E28D"));
        QVERIFY(next.contains(codesToText("E2FE E291 E2BC E2EC E291 E31D E28D")));
        // The all-letters caption stands alone.
        QVERIFY(m_db.nextSuggestion(codesToText("E2C2 E2AA E2ED E2AC E313 E273")).isEmpty());
        // Words of the texts are offered with their own spelling.
        QCOMPARE(m_db.dbSuggestion("ugei").value(0), codesToText("E2A2 E2EB E277 E27B"));
    }
};

QTEST_GUILESS_MAIN(TestDictionaryAsset)
#include "tst_dictionary_asset.moc"
