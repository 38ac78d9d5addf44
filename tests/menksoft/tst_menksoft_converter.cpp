/*
 * Tests MenksoftConverter::toUnicode with rows from two tab-separated tables and with rows written
 * by hand. The tables supply each glyph alone, each letter glyph after an initial a, and the
 * interface texts; the handwritten rows cover context rules and text that must stay unchanged.
 * Inputs mostly go from hex to text through fromHex, and results come back through toHex, so a
 * failure shows separators and selectors that would be invisible in print.
 */
#include <QFile>
#include <QSet>
#include <QTest>

#include "menksoft/menksoft_converter.h"

#include "hex_text.h"

namespace {

// Tab-separated data file with a header line; rows as lists of columns.
QList<QStringList> readTsv(const QString &name)
{
    QFile f(QStringLiteral(MENKSOFT_DATA_DIR "/") + name);
    // Ends the whole run, so a missing table can't pass as a test with no rows.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot open %s", qPrintable(f.fileName()));
    QList<QStringList> rows;
    f.readLine();
    while (!f.atEnd()) {
        // Trimming drops the line end, but also trailing tabs: a row whose last column is empty
        // comes back with fewer columns.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (!line.isEmpty())
            rows << line.split(u'\t');
    }
    return rows;
}

// Glyphs that only start a detached suffix or particle.
const QSet<char16_t> suffixInitial = {0xE267, 0xE27E, 0xE280, 0xE282, 0xE289, 0xE28D, 0xE291, 0xE2AB, 0xE321};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, so the two must
// be renamed together.
class TestMenksoftConverter : public QObject
{
    Q_OBJECT

private slots:
    void everyCodePoint_data();
    void everyCodePoint();
    void insideWord_data();
    void insideWord();
    void rules_data();
    void rules();
    void interfaceTexts_data();
    void interfaceTexts();
    void passThrough_data();
    void passThrough();
};

void TestMenksoftConverter::everyCodePoint_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    const auto rows = readTsv(QStringLiteral("menksoft_glyphs.tsv"));
    // Both ends of the range count, hence the + 1; a table of another length stops here before
    // adding rows.
    QCOMPARE(int(rows.size()), MenksoftConverter::Last - MenksoftConverter::First + 1);
    for (const QStringList &r : rows) {
        const QString code = r.at(0);
        const char16_t cp = char16_t(code.toUInt(nullptr, 16));
        // Alone, a suffix glyph still needs U+202F to keep its suffix shape.
        const QString prefix = suffixInitial.contains(cp) ? QStringLiteral("202F ") : QString();
        QTest::newRow(qPrintable(code)) << fromHex(code) << prefix + r.at(1);
    }
}

void TestMenksoftConverter::everyCodePoint()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(toHex(MenksoftConverter::toUnicode(input)), expected);
}

void TestMenksoftConverter::insideWord_data()
{
    // Every letter glyph after an initial a: no U+202F, whatever the glyph.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    for (const QStringList &r : readTsv(QStringLiteral("menksoft_glyphs.tsv"))) {
        if (r.at(2) == QLatin1String("punct"))
            continue;
        // The table's column has no U+202F, so it serves here as it stands and in
        // everyCodePoint_data behind the prefix.
        QString expected = r.at(1);
        if (r.at(0) == QLatin1String("E321"))
            expected = QStringLiteral("1836 180B"); // the straight y inside a word
        // E266 gives the leading 1820 and puts the tested glyph after a letter, where even a glyph
        // from suffixInitial gets no U+202F.
        QTest::newRow(qPrintable(r.at(0)))
            << fromHex(QStringLiteral("E266 ") + r.at(0)) << QStringLiteral("1820 ") + expected;
    }
}

void TestMenksoftConverter::insideWord()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(toHex(MenksoftConverter::toUnicode(input)), expected);
}

void TestMenksoftConverter::rules_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain words and a space") << "E2B1 E276 E2BB 0020 E28C E2FA E26C E2B5"
                                             << "1828 1821 1829 0020 1824 182F 1820 1828";
    // Six glyphs give seven code points: 180E is added before the last 1820.
    QTest::newRow("vowel separator before final a") << "E266 E2FB E313 E26C E2E9 E26A"
                                                    << "1820 182F 1833 1820 182D 180E 1820";
    QTest::newRow("variation selector") << "E308 E276 E281 E2F5 E2A3 0020 E2B2 E26E E268"
                                        << "1832 1821 1822 182E 1826 0020 1828 180B 1820 180B 1820";
    // E28D occurs twice: after E320 it is a plain 1824, after the space it turns 0020 into 202F.
    // The space before the question mark stays 0020.
    QTest::newRow("space before a suffix becomes U+202F") << "E2C2 E292 E320 E28D 0020 E28D 0020 E251"
                                                          << "182A 1824 1836 1824 202F 1824 0020 003F";
    // E263 itself becomes 202F, so E282 after it adds no second one.
    QTest::newRow("suffix space is not doubled") << "E31A E27B 002F E263 E282"
                                                 << "1835 1822 002F 202F 1822";
    QTest::newRow("two spaces: only the last one joins the suffix") << "E2E4 E26C E325 0020 0020 E291 E2B5"
                                                                    << "182D 1820 1837 0020 202F 1824 1828";
    // The line break is kept and 202F is inserted after it, whereas a plain space would be
    // replaced.
    QTest::newRow("suffix after a line break") << "E2D0 E277 E2C3 000A E282"
                                               << "182C 1821 182A 000A 202F 1822";
    QTest::newRow("suffix after Latin and a space") << "0066 0069 006C 0065 0020 E282"
                                                    << "0066 0069 006C 0065 202F 1822";
    QTest::newRow("straight y at the start of a suffix stays plain") << "E2B1 E26C E325 0020 E321 E27E E2B5"
                                                                     << "1828 1820 1837 202F 1836 1822 1828";
    // Here E321 follows 1822 within the suffix and so takes 180B; in the row above it opens the
    // suffix and takes none.
    QTest::newRow("straight y after a letter needs FVS1") << "E263 E27E E321 E26C E325"
                                                          << "202F 1822 1836 180B 1820 1837";
    // The same E310 gives 1833 180B before another letter, but only 1833 when it stands alone.
    QTest::newRow("loop d starting a word needs FVS1") << "E310 E2A3 0020 E310"
                                                       << "1833 180B 1826 0020 1833";
    // E280 is in suffixInitial, yet after E319 it continues the word and gets no 202F.
    QTest::newRow("initial i after initial j is not a suffix") << "E319 E280 E2EE"
                                                               << "1835 1822 182D";
    QTest::newRow("supplement punctuation needs a surrogate pair") << "E23F E2B1 E268 E242"
                                                                   << "11660 1828 1820 11663";
}

void TestMenksoftConverter::rules()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const QString out = MenksoftConverter::toUnicode(fromHex(input));
    QCOMPARE(toHex(out), expected);
    // Code points above U+FFFF, such as 11660, take two UTF-16 units; half a pair would fail here.
    QVERIFY(out.isValidUtf16());
}

void TestMenksoftConverter::interfaceTexts_data()
{
    // The expected column comes from the font tools' own conversion: two implementations
    // of the same rules must agree on every interface text.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    const auto rows = readTsv(QStringLiteral("interface_texts.tsv"));
    QVERIFY(!rows.isEmpty());
    for (const QStringList &r : rows) {
        // Name, input and expected output; checked first because r.at(2) needs a third column.
        QCOMPARE(int(r.size()), 3);
        QTest::newRow(qPrintable(r.at(0))) << r.at(1) << r.at(2);
    }
}

void TestMenksoftConverter::interfaceTexts()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const QString out = MenksoftConverter::toUnicode(fromHex(input));
    QCOMPARE(toHex(out), expected);
    // No glyph of the Menksoft range may be left in the output, whatever the table expects.
    for (const QChar c : out)
        QVERIFY2(!MenksoftConverter::isMenksoft(c), qPrintable(toHex(out)));
}

void TestMenksoftConverter::passThrough_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("latin, digits, signs") << QStringLiteral("android 14.5 (ios) @album / V V V");
    QTest::newRow("greek lambdas") << QStringLiteral("\u039B \u039B \u039B");
    // Text that is already Unicode keeps its own 180B, 180E and 202F, with none added or removed.
    QTest::newRow("unicode mongolian with fvs, mvs and nnbsp") << QStringLiteral(
        "\u182A\u1826\u182D\u1826\u1833\u1821 \u182D\u1820\u180E\u1820\u202F\u1836\u1822\u1828 \u1828\u180B");
    QTest::newRow("private use outside the range") << QStringLiteral("\uE233\uE350\uF8FF");
    QTest::newRow("surrogate pair and a lone surrogate") << QString::fromUcs4(U"\U0001F3B5 x") + QChar(0xD800);
    QTest::newRow("line breaks and tabs") << QStringLiteral("a\nb\tc\r\n");
}

void TestMenksoftConverter::passThrough()
{
    QFETCH(QString, text);
    // Compares the strings themselves, not their hex: toUcs4 in toHex would replace the lone
    // surrogate and hide a change to it.
    QCOMPARE(MenksoftConverter::toUnicode(text), text);
}

QTEST_APPLESS_MAIN(TestMenksoftConverter)
#include "tst_menksoft_converter.moc"
