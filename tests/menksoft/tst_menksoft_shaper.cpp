#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "menksoft/menksoft_converter.h"
#include "menksoft/menksoft_shaper.h"

#include "hex_text.h"

namespace {

// A space written before a detached suffix is the suffix space once it has been through
// Unicode (U+202F both ways): the same text.
QString sameSpaces(QString text)
{
    return text.replace(QChar(0xE263), QChar(u' '));
}

QStringList catalogueNames()
{
    QFile f(QStringLiteral(STANDIN_DATA "/catalogue.json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(f.fileName()));
    QStringList names;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    for (const QString &list : root.keys()) {
        for (const QJsonValue &item : root.value(list).toArray()) {
            const QString name = item.toObject().value(QStringLiteral("name")).toString();
            if (!name.trimmed().isEmpty())
                names << name;
        }
    }
    return names;
}

} // namespace

class TestMenksoftShaper : public QObject
{
    Q_OBJECT

private slots:
    void fromUnicode_data()
    {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QString>("menksoft");
        const auto row = [](const char *name, const char *unicode, const char *menksoft) {
            QTest::newRow(name) << fromHex(QString::fromLatin1(unicode)) << fromHex(QString::fromLatin1(menksoft));
        };
        row("no Mongolian: unchanged", "0041 0020 0031 4E2D", "0041 0020 0031 4E2D");
        row("Latin around a word stays", "0041 0020 1820 1828 0020 0042", "0041 0020 E266 E2B5 0020 0042");
        row("variation selectors and the vowel separator leave no trace", "1828 180B 1820", "E2B2 E268");
    }
    void fromUnicode()
    {
        QFETCH(QString, unicode);
        QFETCH(QString, menksoft);
        QCOMPARE(toHex(MenksoftShaper::fromUnicode(unicode)), toHex(menksoft));
    }

    // Menksoft -> Unicode -> Menksoft for the interface texts, the catalogue's names and the
    // dictionary's words. The interface texts and names come back with no Unicode letter
    // left. Some code points share one drawing (o/u, stem variants, initial t/d) and the
    // writer's choice between them does not survive Unicode; the shares that come back as
    // the very same code points and drawn with the same glyphs are printed, with the first
    // texts that differ.
    void roundTrip()
    {
        QStringList texts = catalogueNames();
        QFile f(QStringLiteral(FONTS_DATA "/interface_texts.tsv"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        f.readLine();
        while (!f.atEnd()) {
            const QStringList cols = QString::fromUtf8(f.readLine()).trimmed().split(u'\t');
            if (cols.size() == 3)
                texts << fromHex(cols[1]);
        }
        const int named = int(texts.size());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dictionary"));
        db.setDatabaseName(QStringLiteral(IME_ASSET));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        for (const QString &table : db.tables()) {
            if (table.startsWith(u"sqlite_"))
                continue;
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT word FROM \"%1\"").arg(table)));
            while (q.next())
                texts << q.value(0).toString();
        }
        QVERIFY(named > 61 && texts.size() > named);

        int exact = 0, exactNamed = 0, drawnSame = 0;
        QStringList different, leftUnicode;
        for (int i = 0; i < texts.size(); ++i) {
            const QString &menksoft = texts[i];
            const QString unicode = MenksoftConverter::toUnicode(menksoft);
            const QString back = MenksoftShaper::fromUnicode(unicode);
            if (sameSpaces(back) == sameSpaces(menksoft)) {
                ++exact;
                exactNamed += i < named ? 1 : 0;
            } else if (different.size() < 10) {
                different << toHex(menksoft) + QStringLiteral(" -> ") + toHex(back);
            }
            drawnSame += MenksoftShaper::drawing(sameSpaces(back)) == MenksoftShaper::drawing(sameSpaces(menksoft)) ? 1
                                                                                                                    : 0;
            if (i < named && MenksoftShaper::hasUnicodeMongolian(back))
                leftUnicode << toHex(menksoft) + QStringLiteral(" -> ") + toHex(unicode) + QStringLiteral(" -> ")
                        + toHex(back);
        }
        qInfo("the very same code points: %d of %d texts (%.1f %%); interface texts and names: %d of %d; "
              "drawn with the same glyphs: %d",
              exact, int(texts.size()), 100.0 * exact / texts.size(), exactNamed, named, drawnSame);
        for (const QString &d : std::as_const(different))
            qInfo("%s", qPrintable(d));
        QVERIFY2(leftUnicode.isEmpty(), qPrintable(leftUnicode.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestMenksoftShaper)
#include "tst_menksoft_shaper.moc"
