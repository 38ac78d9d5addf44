/*
 * Checks which font really draws the program's icons and Latin text. Set-up loads the program's
 * fonts and reads the icon tables through a QML engine into a map of icon texts and a family name,
 * which the icon tests then share. Texts are laid out with QTextLayout and the glyph runs asked
 * for their raw font, because a QFont only states a wish and Qt may substitute another. A separate
 * pass scans the QML sources in the resources for icon code points that the tables would not
 * reveal.
 */
#include "component/mongol_text.h"
#include "main/app.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

// Every icon the theme names is a glyph of the program's own icon font, drawn by that font
// alone: not by a font the system happens to have, and never by a Mongolian font. Latin text
// (times, the ellipsis, Latin inside Mongolian names) comes from the program's Latin font.
class TestBundledFonts : public QObject
{
    Q_OBJECT

    // Theme name -> the text drawn for it, from the QML icon tables as the screens see them.
    QMap<QString, QString> m_icons;
    // Read from the Icons table, so the tests build their fonts from the name the screens use.
    QString m_family;

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before any font is built here: a family not yet registered would be replaced
        // without an error.
        App::loadFonts();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // Icons and FrameIcons are named without braces, as singletons, so the two properties hand
        // out the engine's own instances. They live no longer than the engine, hence the copying
        // into members.
        component.setData("import QtQuick\nimport Varuno\n"
                          "QtObject { property QtObject icons: Icons; property QtObject frame: FrameIcons }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *icons = root->property("icons").value<QObject *>();
        QVERIFY(icons);
        m_family = icons->property("family").toString();
        const QList<std::pair<QString, QObject *>> tables{
            {QStringLiteral("Icons"), icons},
            {QStringLiteral("FrameIcons"), root->property("frame").value<QObject *>()}};
        for (const auto &[label, table] : tables) {
            QVERIFY(table);
            const QMetaObject *meta = table->metaObject();
            // Starting at propertyOffset leaves out inherited properties; objectName is a string
            // too and would pass for an icon.
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
                const QMetaProperty p = meta->property(i);
                const QVariant value = p.read(table);
                // Also a string, but a font name; it would fail the one-character check later.
                if (QLatin1String(p.name()) == QLatin1String("family"))
                    continue;
                // A map of further icons rather than one text. The longer prefix keeps its keys
                // from overwriting a plain property of the same name.
                if (p.name() == QByteArray("linear")) {
                    const QVariantMap linear = value.toMap();
                    for (auto it = linear.begin(); it != linear.end(); ++it)
                        m_icons.insert(QStringLiteral("Icons.linear ") + it.key(), it.value().toString());
                } else if (value.typeId() == QMetaType::QString) {
                    m_icons.insert(label + u'.' + QString::fromLatin1(p.name()), value.toString());
                }
            }
        }
        // With an empty map the loop over the icons would check nothing and still pass.
        QVERIFY2(m_icons.size() >= 30, "the icon tables were not read");
    }

    void theFamilyIsOursAndShipsWithTheProgram()
    {
        QCOMPARE(m_family, QStringLiteral("Varuno Icons"));
        QVERIFY(QFontDatabase::families().contains(m_family));
        // The family lookup alone could be satisfied by a copy installed on the system; the
        // resource shows that the program carries its own.
        QFile file(QStringLiteral(":/fonts/VarunoIcons.ttf"));
        QVERIFY2(file.exists(), "the icon font is not among the program's resources");
    }

    void everyIconIsDrawnByOurFontAlone()
    {
        QFont font(m_family);
        font.setPixelSize(48);
        for (auto it = m_icons.cbegin(); it != m_icons.cend(); ++it) {
            const QString &name = it.key();
            const QString &text = it.value();
            // One UTF-16 unit, so at(0) is the whole code point; a surrogate pair has size 2 and
            // fails here.
            QCOMPARE(text.size(), 1);
            const char32_t cp = text.at(0).unicode();
            QVERIFY2(
                cp < 0xE234 || cp > 0xE34F,
                qPrintable(name + QStringLiteral(" lies in the Menksoft block, where a Mongolian font could draw it")));

            // Laying the text out goes through Qt's font fallback, so a glyph missing from our
            // font shows up as a run with another family.
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            QCOMPARE(runs.size(), 1);
            const QGlyphRun run = runs.first();
            QVERIFY2(run.rawFont().familyName() == m_family,
                     qPrintable(name + QStringLiteral(" is drawn by ") + run.rawFont().familyName()));
            QCOMPARE(run.glyphIndexes().size(), 1);
            const quint32 glyph = run.glyphIndexes().first();
            // Index 0 is the font's "missing glyph" box, which has an outline and would pass the
            // checks below.
            QVERIFY2(glyph != 0, qPrintable(name + QStringLiteral(" has no glyph")));
            QVERIFY2(!run.rawFont().pathForGlyph(glyph).isEmpty(),
                     qPrintable(name + QStringLiteral(" is an empty glyph")));

            // And it puts ink on the page.
            QImage image(96, 96, QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                // The inner scope ends the painter before the pixels are read.
                QPainter painter(&image);
                painter.setPen(Qt::black);
                painter.drawGlyphRun(QPointF(8, 8), run); // the run places its own baseline
            }
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += qGray(image.pixel(x, y)) < 128;
            // At least 21 of the 9216 pixels must be darker than mid-grey.
            QVERIFY2(ink > 20, qPrintable(name + QStringLiteral(" drew nothing")));
        }
    }
    // A screen that writes an icon's code point itself, past the tables, is drawn by whatever
    // font the system offers for it, or not at all.
    void everyIconCodePointInTheScreensIsOurs()
    {
        // A raw font has no fallback, so supportsCharacter answers for this font file alone.
        const QRawFont ours = QRawFont::fromFont(QFont(m_family));
        const QRegularExpression escape(QStringLiteral("\\\\u([0-9a-fA-F]{4})"));
        int files = 0;
        QDirIterator it(QStringLiteral(":/qt/qml/Varuno"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            const QString source = QString::fromUtf8(file.readAll());
            QList<char32_t> points;
            // Icons typed directly into the source. Surrogate halves lie below 0xE000 and drop out
            // in the filter.
            for (const QChar c : source)
                points << c.unicode();
            for (const QRegularExpressionMatch &m : escape.globalMatch(source))
                points << char32_t(m.captured(1).toUInt(nullptr, 16));
            for (const char32_t cp : std::as_const(points)) {
                // Only the private use area counts, less the Menksoft block: U+E233 is checked,
                // U+E234 is skipped, U+E350 is checked again.
                if (cp < 0xE000 || cp > 0xF8FF || (cp >= 0xE234 && cp <= 0xE34F))
                    continue;
                QVERIFY2(ours.supportsCharacter(cp),
                         qPrintable(file.fileName() + QStringLiteral(": U+") + QString::number(cp, 16).toUpper()
                                    + QStringLiteral(" is not in our icon font")));
            }
        }
        QVERIFY2(files > 20, "the screens' sources were not found among the resources");
    }
    void latinTextIsDrawnByOurLatinFont()
    {
        MongolText title;
        QFont mongol(QStringLiteral("MenkQagan"));
        mongol.setPixelSize(22);
        title.setFont(mongol);
        // The second font is read back from the item, so whatever setFont changes in it is tested
        // too.
        const QList<std::pair<const char *, QFont>> fonts{{"the program's font", QGuiApplication::font()},
                                                          {"a Mongolian text's font", title.font()}};
        for (const auto &[label, font] : fonts) {
            QTextLayout layout(QStringLiteral("05:00Abc\u2026"), font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            QVERIFY(!runs.isEmpty());
            // Several runs are fine here, unlike for an icon, as long as each is drawn by the
            // Latin font.
            for (const QGlyphRun &run : runs) {
                QVERIFY2(run.rawFont().familyName() == QLatin1String("Varuno Sans"),
                         qPrintable(QString::fromLatin1(label) + QStringLiteral(" draws Latin with ")
                                    + run.rawFont().familyName()));
                for (const quint32 glyph : run.glyphIndexes())
                    QVERIFY2(glyph != 0, label);
            }
        }
    }
};

QTEST_MAIN(TestBundledFonts)
#include "tst_bundled_fonts.moc"
