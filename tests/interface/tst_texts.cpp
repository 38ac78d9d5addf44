/*
 * Checks the program's text table and the fonts that draw it. The expected texts come from a
 * tab-separated file of code points and, for a few keys, from Unicode Mongolian put through
 * MenksoftShaper. Comparisons are made on hex strings, so a mismatch can be read in the test
 * output. Further tests cover lookups with parameters and look for missing glyphs in both fonts.
 * The last one paints all texts into one picture, saves it and checks that no part of it is blank.
 */
#include "main/app.h"
#include "menksoft/app_strings.h"
#include "component/mongol_text.h"
#include "menksoft/menksoft_shaper.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QTest>
#include <QTextLayout>

namespace {
// key -> text, from the independently kept table of the font build.
QList<QPair<QString, QString>> expectedTexts()
{
    QList<QPair<QString, QString>> out;
    QFile f(QStringLiteral(TEXTS_FILE));
    // An unreadable file gives an empty list, which the count check in
    // everyValueMatchesItsCodePoints() turns into a failure.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line is skipped as the header. In the others the first column is the key and the
    // second holds hex code units separated by spaces, so "E2B1 E276" becomes a string of two
    // characters.
    for (const QString &line : lines.mid(1)) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        QString text;
        // value(1) returns an empty string when the column is absent, so such a line gives an
        // empty text and not an access out of range.
        for (const QString &hex : cols.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            text += QChar(char16_t(hex.toUInt(nullptr, 16)));
        out.append({cols.value(0), text});
    }
    return out;
}

// Writes each UTF-16 unit as four upper-case digits, so a space becomes 0020 and "V" becomes 0056.
QString hex(const QString &s)
{
    QStringList parts;
    for (QChar c : s)
        parts << QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

// Counts the glyphs with index 0, which is the font's placeholder for a character it cannot draw.
int notdefGlyphs(const QString &text, const QString &family)
{
    QFont font(family);
    font.setPixelSize(32);
    int missing = 0;
    // QTextLayout handles one paragraph at a time, so the text is split at line breaks first; the
    // line breaks themselves would otherwise be looked up as characters.
    for (const QString &para : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(para, font);
        layout.beginLayout();
        // The line is given no width, so it takes in the whole paragraph and one line is enough.
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 g : run.glyphIndexes())
                missing += g == 0 ? 1 : 0;
        }
    }
    return missing;
}
}

class TestTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { App::loadFonts(); }

    void everyValueMatchesItsCodePoints()
    {
        const auto expected = expectedTexts();
        // Guards against a file that is missing, cut short or has grown without this test being
        // updated.
        QCOMPARE(expected.size(), 61);
        // Plus texts the font build's table does not hold, made from their Unicode Mongolian:
        // the clipboard entry of the name menus ("qaguluqu"), the storage notices, clearing
        // the queue with its question, and the offline notices.
        const QList<std::pair<QString, QString>> made = {
            {QStringLiteral("copy"), QStringLiteral("\u182C\u1820\u182D\u1824\u182F\u182C\u1824")},
            {QStringLiteral("cannot_save"),
             QStringLiteral("\u182C\u1820\u1833\u1820\u182D\u1820\u182F\u1820\u1835\u1824 "
                            "\u1834\u1822\u1833\u1820\u182D\u1830\u1820\u1828 \u1826\u182D\u1821\u1822")},
            {QStringLiteral("cancel_download"),
             QStringLiteral("\u1832\u1820\u1832\u1820\u182F\u1832\u1820 "
                            "\u1835\u1823\u182D\u1830\u1823\u182D\u1820\u182C\u1824")},
            {QStringLiteral("cannot_delete"),
             QStringLiteral("\u182C\u1820\u1830\u1824\u1835\u1824 "
                            "\u1834\u1822\u1833\u1820\u182D\u1830\u1820\u1828 \u1826\u182D\u1821\u1822")},
            {QStringLiteral("clear_queue"),
             QStringLiteral("\u1835\u1822\u182D\u1830\u1820\u182D\u1820\u182F\u1832\u1820 \u1836\u1822 "
                            "\u182C\u1823\u182D\u1823\u1830\u1823\u182F\u1820\u182C\u1824")},
            {QStringLiteral("clear_queue_warning"),
             QStringLiteral("\u1835\u1822\u182D\u1830\u1820\u182D\u1820\u182F\u1832\u1820 \u1836\u1822 "
                            "\u182C\u1823\u182D\u1823\u1830\u1823\u182F\u1820\u182C\u1824 \u1824\u1824")},
            {QStringLiteral("offline"),
             QStringLiteral("\u1830\u1826\u182F\u1835\u1822\u1836\u180E\u1821 \u1826\u182D\u1821\u1822")},
            {QStringLiteral("not_downloaded"),
             QStringLiteral("\u1832\u1820\u1832\u1820\u182D\u1830\u1820\u1828 \u1826\u182D\u1821\u1822")},
        };
        // 61 texts from the file and 8 made here give 69. The exact total means that a key added
        // to the program's table fails until its text is listed in one of the two sources.
        QCOMPARE(Strings::table().size(), expected.size() + made.size());
        for (const auto &[key, unicode] : made)
            QCOMPARE(hex(Strings::get(key)), hex(MenksoftShaper::fromUnicode(unicode)));
        for (const auto &[key, text] : expected) {
            // An unknown key is returned as its own text by Strings::get(), so presence is checked
            // first to get a message that names the missing key.
            QVERIFY2(Strings::table().contains(key), qPrintable(key));
            QCOMPARE(hex(Strings::get(key)), hex(text));
        }
        QCOMPARE(Strings::keys().keys(), QStringList{QStringLiteral("mn_CN")});
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("expectedHex");
        QTest::newRow("more") << "more" << QVariantMap() << "E2B1 E276 E2BB 0020 E28C E2FA E26C E2B5";
        // A key that is not in the table comes back unchanged, so the expected value is the key's
        // own code points.
        QTest::newRow("missing key") << "unknownError" << QVariantMap() << hex(QStringLiteral("unknownError"));
        // The three letters V on either side are plain Latin characters and must come through as
        // they are.
        QTest::newRow("collapse signs")
            << "collapse" << QVariantMap()
            << "0056 0020 0056 0020 0056 0020 E2D2 E291 E327 E27E E320 E26C E2DC E28D 0020 0056 0020 0056 0020 0056";
        QTest::newRow("un_collapse lambdas")
            << "un_collapse" << QVariantMap()
            << "039B 0020 039B 0020 039B 0020 E30E E276 E2FB E2EB E277 E2DD E2A7 0020 039B 0020 039B 0020 039B";
    }
    void lookups()
    {
        QFETCH(QString, key);
        QFETCH(QVariantMap, params);
        QFETCH(QString, expectedHex);
        QCOMPARE(hex(Strings::get(key, params)), expectedHex);
    }

    // Without parameters the placeholder stays in the text, which gives the raw form that both
    // expected values are built from.
    void parameterReplacement()
    {
        const QString raw = Strings::get(QStringLiteral("delete_album_warning"));
        QVERIFY(raw.contains(QStringLiteral("@album")));
        const QString name = QString(QChar(0xE2B3)) + QChar(0xE276);
        QString expected = raw;
        expected.replace(QStringLiteral("@album"), name);
        QCOMPARE(Strings::get(QStringLiteral("delete_album_warning"), {{QStringLiteral("album"), name}}), expected);
        // An empty value must still count as given: the placeholder disappears and does not stay
        // visible to the user.
        QString removed = raw;
        removed.remove(QStringLiteral("@album"));
        QCOMPARE(Strings::get(QStringLiteral("delete_album_warning"), {{QStringLiteral("album"), QString()}}), removed);
    }

    void fontsDrawEveryTextWithoutMissingGlyphs()
    {
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("OnonSans")));
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("MenkQagan")));
        for (auto it = Strings::table().cbegin(); it != Strings::table().cend(); ++it) {
            QCOMPARE(notdefGlyphs(it.value(), QStringLiteral("OnonSans")), 0);
            QCOMPARE(notdefGlyphs(it.value(), QStringLiteral("MenkQagan")), 0);
        }
    }

    // Renders every text vertically side by side and keeps the picture for people to look at.
    void gallery()
    {
        QStringList keys = Strings::table().keys();
        // Sorting keeps the order of the texts in the picture the same from run to run.
        keys.sort();
        const int height = 420;
        QList<MongolText *> items;
        qreal width = 10;
        for (const QString &key : keys) {
            auto *t = new MongolText();
            t->setText(Strings::get(key));
            // The height is set before the width is read, because lines run downwards: the height
            // decides how many lines a text needs, and so how wide it gets.
            t->setHeight(height);
            QFont f = t->font();
            f.setPixelSize(18);
            t->setFont(f);
            items << t;
            // The two line counts hold for this height and font size; changing either may move the
            // breaks and call for new numbers.
            if (key == QLatin1String("downloading_new_version"))
                QCOMPARE(t->lineCount(), 5);
            if (key == QLatin1String("download_from_official"))
                QCOMPARE(t->lineCount(), 7);
            // Each text adds its width and a gap of 10 to the left margin of 10, so widths of 30
            // and 50 give 10 + 40 + 60 = 110. The painting loop below advances x by the same steps
            // and must stay in line with this sum.
            width += t->implicitWidth() + 10;
        }
        QImage image(int(width), height + 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        qreal x = 10;
        for (MongolText *t : items) {
            p.save();
            p.translate(x, 10);
            // The items are in no window, so nothing else lays them out: each gets its size here
            // and is then painted by a direct call.
            t->setSize(QSizeF(t->implicitWidth(), height));
            t->paint(&p);
            p.restore();
            x += t->implicitWidth() + 10;
        }
        // Painting has to be finished before the image is saved and its pixels are read.
        p.end();
        qDeleteAll(items);
        // Saved before the blank check, so the picture is there to look at when that check fails.
        QVERIFY(image.save(QStringLiteral(GALLERY_FILE)));
        // Something was drawn in each tenth of the picture.
        for (int part = 0; part < 10; ++part) {
            bool ink = false;
            // Integer division gives tenths that join without gaps: at a width of 1234, part 3
            // covers columns 370 to 492 and part 4 starts at 493. Every second pixel down is
            // enough to find ink, and the loops stop at the first one darker than middle grey.
            for (int x2 = image.width() * part / 10; x2 < image.width() * (part + 1) / 10 && !ink; ++x2)
                for (int y = 0; y < image.height() && !ink; y += 2)
                    ink = qGray(image.pixel(x2, y)) < 128;
            QVERIFY2(ink, qPrintable(QStringLiteral("blank part %1").arg(part)));
        }
    }
};

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
