/*
 * Checks how ShapeUtil turns letters into shape keys, short codes that letters of like appearance
 * share. Whole texts go through getShape and single characters through getCharShape, which hands
 * back a character outside E264..E34F unchanged. One test walks that range to check the table
 * itself, and the grouped rows pin sets of letters to one code.
 */
#include "ime_test_util.h"
#include "ime_input/shape_util.h"

#include <QSet>
#include <QTest>

using namespace ime;

class TestShapeUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shapeKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        // A key is the letters' codes joined in order: E2C1 gives d, E26D gives 0, E2EE gives 00,
        // and the last two letters give q and j.
        QTest::newRow("bagsh") << codesToText("E2C1 E26D E2EE E301 E2D6") << "d000qj";
        QTest::newRow("yin") << codesToText("E321 E27E E2B5") << "442";
        // 0 + 00 here and 00 + 0 in the next row make the same key, so a key does not tell where
        // one letter ends and the next begins.
        QTest::newRow("medial a pair") << codesToText("E26C E26E") << "000";
        QTest::newRow("medial a pair reversed") << codesToText("E26E E26C") << "000";
        QTest::newRow("naima, plain m") << codesToText("E2B1 E26C E27E E2F4 E268") << "a04n2";
        QTest::newRow("naima, separated a") << codesToText("E2B1 E26C E27E E2F3 E26A") << "a04%3";
        QTest::newRow("other characters kept") << QString("a ") + QChar(0xE264) << "a 12";
        QTest::newRow("punctuation kept") << codesToText("E237 E2C1") << QString(QChar(0xE237)) + "d";
        QTest::newRow("empty") << ""
                               << "";
        // The two ends of the range give 12 and 55; a bound that is off by one would leave one of
        // them unconverted.
        QTest::newRow("first and last letter") << codesToText("E264 E34F") << "1255";
    }

    void shapeKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(ShapeUtil::getShape(text), key);
    }

    void outsideTheLetterRange()
    {
        // E263 and E350 are the direct neighbours of the range.
        for (char16_t code : {0xE263, 0xE350, 0xE234, 0x0041, 0x028A}) {
            const QChar ch(code);
            QCOMPARE(ShapeUtil::getCharShape(ch), QString(ch));
        }
        QCOMPARE(ShapeUtil::getCharShape(QChar(0xE2BB)), QStringLiteral("043"));
    }

    // The table's own invariants: one code for each of its 236 letters, 75 codes in all,
    // drawn from a fixed alphabet; a slip in transcribing it breaks one of these.
    void tableShape()
    {
        QSet<QString> codes;
        const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz!#$%&*+?@^");
        for (char16_t code = 0xE264; code <= 0xE34F; ++code) {
            const QString shape = ShapeUtil::getCharShape(QChar(code));
            // A letter missing from the table would come back as itself, one character long, so it
            // would pass here and fail the alphabet check below.
            QVERIFY(shape.size() >= 1 && shape.size() <= 3);
            for (QChar c : shape)
                QVERIFY2(alphabet.contains(c), qPrintable(shape));
            codes.insert(shape);
        }
        QCOMPARE(codes.size(), 75);
    }

    void lookAlikeGroups_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("shape");
        QTest::newRow("final a") << "E269 E26A"
                                 << "3";
        QTest::newRow("one tooth") << "E26C E26D E26F E276 E277 E278 E2B8 E2BA E2C0"
                                   << "0";
        QTest::newRow("o and u") << "E286 E287 E289 E28A E28E E28F E291 E292"
                                 << "5";
        QTest::newRow("two teeth dotted") << "E2D9 E2EA E2EC"
                                          << "99";
        QTest::newRow("two teeth") << "E2D8 E2DC E2EE E26E"
                                   << "00";
        QTest::newRow("k") << "E333 E334 E335 E336 E337 E338 E339 E33A E33C E33D E33E"
                           << "z";
        // E33B lies inside the E333..E33E run of the row above but has a code of its own.
        QTest::newRow("k final") << "E33B"
                                 << "?";
        QTest::newRow("ts and z") << "E33F E340 E341 E342 E343 E344"
                                  << "x";
    }

    void lookAlikeGroups()
    {
        QFETCH(QString, codes);
        QFETCH(QString, shape);
        for (QChar ch : codesToText(codes))
            QCOMPARE(ShapeUtil::getCharShape(ch), shape);
    }
};

QTEST_GUILESS_MAIN(TestShapeUtil)
#include "tst_shape_util.moc"
