/*
 * Drives ImeInput without a window: KeyHarness sends key tokens to the input, and keys it does not
 * consume edit a fake text field. The main table compares the field and the input's visible state
 * after each sequence; smaller tests cover page labels, next words from the dictionary, box
 * placement and the hint text. The clock is the harness's own, so the Shift timings are exact. The
 * table's rows need the dictionary closed, so the one test that opens it closes it again.
 */
#include "ime_input/char_convertor.h"
#include "ime_input/db.h"
#include "ime_input/ime_input.h"
#include "key_harness.h"

#include <QTest>

namespace {

// The defaults describe an empty field with nothing composed and the input switched on, so a row
// names just what differs and {} means back to rest. Designated initializers must follow the order
// of declaration, so moving a field here breaks rows that name it.
struct Expect
{
    QString text;
    int caret = 0;
    QString latin;
    QStringList candidates;
    int page = 0;
    bool box = false;
    bool imeOff = false;
    bool hint = false;
};

// What the rule engine offers without a dictionary, as the input should show it.
QStringList rules(const char *latin)
{
    // The expected list comes from the same rule engine the input is given, so rows using it check
    // that the input passes the candidates on, not that the conversion is right.
    return ime::suggestion(QString::fromLatin1(latin));
}

} // namespace

// Lets Expect travel through the QTest table as a column type. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Expect)

class TestImeInput : public QObject
{
    Q_OBJECT

    static void add(const char *name, bool readable, const char *initial, const char *keys, const Expect &e)
    {
        // The values are streamed in the order in which keySequences_data adds its columns. Only
        // the initial text goes through spelled(); the keys stay as tokens for KeyHarness::run to
        // split.
        QTest::newRow(name) << readable << spelled(QString::fromUtf8(initial)) << QString::fromUtf8(keys) << e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The rows below expect the rules alone: the dictionary stays closed.
        QVERIFY(!ime::db().isOpen());
    }

    // Each row types keys into an empty field (or the one given) and checks where it ends:
    // field text and caret, Latin letters, candidates, page, candidate box, on/off, hint box.
    // "readable" rows use 23 candidates per word (BA1..BA23) and next words after words
    // starting with A (N1..N12); the others use the conversion rules without a dictionary.
    void keySequences_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Expect>("expect");
        const QString bagsh = spelled(QStringLiteral("[E2C1 E26D E2EE E301 E2D6]"));

        // Composing a word
        add("first letter opens the box, field untouched", false, "", "b",
            {.latin = "b", .candidates = rules("b"), .box = true});
        // The rules give a single candidate for the full spelling, which is why the commit rows
        // below can pick it with 1 or Space.
        add("whole word", false, "", "b a g s h", {.latin = "bagsh", .candidates = {bagsh}, .box = true});
        add("v types as o", false, "", "v", {.latin = "o", .candidates = rules("o"), .box = true});
        add("capital V types as o", false, "", "V", {.latin = "o", .candidates = rules("o"), .box = true});
        // The harness presses Shift, clicks A and releases Shift. The letter in between keeps this
        // from counting as a lone Shift tap, which would discard the composition. The buffer keeps
        // the capital, while the readable candidates are upper case anyway.
        add("capital with Shift held keeps composing", true, "", "b A",
            {.latin = "bA", .candidates = series("BA", 1, 23), .box = true});
        // Five letters and the space that a commit appends put the caret at 6.
        add("digit commits; no dictionary, no next words", false, "", "b a g s h 1",
            {.text = bagsh + u' ', .caret = 6});
        add("space commits the first candidate", false, "", "b a g s h Space", {.text = bagsh + u' ', .caret = 6});
        // Punctuation goes into the field with a space after it, and the composition stays open
        // beside it.
        add("comma while composing", false, "", "b a ,",
            {.text = spelled("[E236] "), .caret = 2, .latin = "ba", .candidates = rules("ba"), .box = true});
        add("full stop with nothing composed", false, "", ".", {.text = spelled("[E237] "), .caret = 2});
        // One key press inserts both quotes, each followed by its space, plus one more space
        // between them: E259, two spaces, E25A, space make five characters, and the caret ends
        // behind them.
        add("double quote pair", false, "", "\"", {.text = spelled("[E259]  [E25A] "), .caret = 5});
        // Unlike a commit, Enter adds no space, so the caret is at 2.
        add("enter inserts the Latin letters", false, "", "b a Enter", {.text = "ba", .caret = 2});
        add("backspace drops a letter", false, "", "b a BS", {.latin = "b", .candidates = rules("b"), .box = true});
        add("backspace of the last letter closes the box", false, "", "b BS", {});
        add("backspace with nothing composed edits the field", false, "xy", "BS", {.text = "x", .caret = 1});
        add("escape discards", false, "", "b a Esc", {});
        // An empty candidate list does not close the box; it stays open as long as there are Latin
        // letters to show.
        add("letters no rule converts still show the box", false, "", "B", {.latin = "B", .box = true});
        add("escape closes a box without candidates", false, "", "B Esc", {});
        // The token carries the text "c" as well as the Control modifier, so this also shows that
        // the letter is not added to the buffer.
        add("shortcuts pass while composing", false, "", "b a Ctrl+c",
            {.latin = "ba", .candidates = rules("ba"), .box = true});
        add("keys outside the tables pass while composing", false, "", "b a /",
            {.text = "/", .caret = 1, .latin = "ba", .candidates = rules("ba"), .box = true});
        add("arrows pass while composing", false, "xy", "b Left",
            {.text = "xy", .caret = 1, .latin = "b", .candidates = rules("b"), .box = true});

        // Pages of ten
        add("23 candidates start on the first page", true, "", "b",
            {.latin = "b", .candidates = series("B", 1, 23), .box = true});
        // 23 candidates fill pages 0, 1 and 2, so the third plus has nowhere to go.
        add("plus three times stops at the third page", true, "", "b + + +",
            {.latin = "b", .candidates = series("B", 1, 23), .page = 2, .box = true});
        add("minus on the first page stays", true, "", "b -",
            {.latin = "b", .candidates = series("B", 1, 23), .box = true});
        add("plus then minus", true, "", "b + -", {.latin = "b", .candidates = series("B", 1, 23), .box = true});
        add("digit 0 is the tenth", true, "", "b 0", {.text = "B10 ", .caret = 4});
        // Page 1 and digit 3 pick 1 * 10 + 3 = 13, counting from one.
        add("second page, digit 3 is the thirteenth", true, "", "b + 3", {.text = "B13 ", .caret = 4});
        add("third page, digit 3 is the last", true, "", "b + + + 3", {.text = "B23 ", .caret = 4});
        // Digit 4 on page 2 would be the 24th of 23. The key is still consumed: nothing reaches
        // the field and the composition is gone.
        add("digit past the last candidate discards", true, "", "b + + + 4", {});
        add("space on the second page takes the eleventh", true, "", "b + Space", {.text = "B11 ", .caret = 4});
        // With no box open these keys are ordinary text, so the field receives them without
        // conversion or added spaces.
        add("plus, minus and digits with nothing composed pass", true, "", "+ - 1", {.text = "+-1", .caret = 3});

        // Next words after a commit
        add("commit offers next words", true, "", "a 1",
            {.text = "A1 ", .caret = 3, .candidates = series("N", 1, 12), .box = true});
        // Next words come only after words starting with A, so committing N2 offers none and the
        // box closes.
        add("picking a next word", true, "", "a 1 2", {.text = "A1 N2 ", .caret = 6});
        add("space on a page of next words", true, "", "a 1 + Space", {.text = "A1 N11 ", .caret = 7});
        // The key is consumed to close the box, so the space after A1 survives; the next row shows
        // that a second press removes it.
        add("backspace closes next words, deletes nothing", true, "", "a 1 BS", {.text = "A1 ", .caret = 3});
        add("second backspace deletes in the field", true, "", "a 1 BS BS", {.text = "A1", .caret = 2});
        add("escape closes next words", true, "", "a 1 Esc", {.text = "A1 ", .caret = 3});
        add("a letter starts a new word", true, "", "a 1 b",
            {.text = "A1 ", .caret = 3, .latin = "b", .candidates = series("B", 1, 23), .box = true});

        // Shift
        add("double Shift 250 ms apart switches off", true, "", "Shift @250 Shift", {.imeOff = true});
        add("letters go into the field while off", true, "", "Shift @250 Shift b a",
            {.text = "ba", .caret = 2, .imeOff = true});
        add("punctuation goes into the field while off", true, "", "Shift @250 Shift ,",
            {.text = ",", .caret = 1, .imeOff = true});
        // The third press comes 1000 ms after the second, too late to pair with it, so it begins a
        // new pair that the fourth completes.
        add("two more presses a second later switch on", true, "", "Shift @250 Shift @1000 Shift @250 Shift b",
            {.latin = "b", .candidates = series("B", 1, 23), .box = true});
        // The limit is inclusive: 300 ms counts as a double press and 301 ms, in the next row,
        // does not.
        add("300 ms is still a double press", true, "", "Shift @300 Shift", {.imeOff = true});
        add("301 ms are two taps", true, "", "Shift @301 Shift", {});
        // The presses are 200 ms apart, within the limit, but the b between them breaks the pair.
        // The second press is then a single tap, which discards the b.
        add("a key between the presses", true, "", "Shift @100 b @100 Shift", {});
        // The presses at 0 and 100 ms switch off and the one at 200 ms switches on again, so the
        // row ends at rest.
        add("a third quick press counts from the first", true, "", "Shift @100 Shift @100 Shift", {});
        add("switching off discards the composition", true, "", "b a Shift @250 Shift", {.imeOff = true});
        add("a single Shift tap discards the composition", true, "", "b a Shift", {});
        // The harness sends five repeats 30 ms apart, 150 ms in all. Counted as presses they would
        // fall within the double-press limit and could switch the input off.
        add("a held Shift that repeats is one press", true, "", "ShiftHold b",
            {.latin = "b", .candidates = series("B", 1, 23), .box = true});
        add("leaving and coming back switches on", true, "", "Shift @250 Shift focus-out focus-in", {.hint = true});

        // Focus and the hint box
        add("gaining focus shows the hint", true, "", "focus-in", {.hint = true});
        add("any key removes the hint", true, "", "focus-in b",
            {.latin = "b", .candidates = series("B", 1, 23), .box = true});
        add("a Shift press removes the hint", true, "", "focus-in Shift", {});
        // The plus turns to the second page first, so the expected page 0 shows that the page is
        // reset together with the letters.
        add("losing focus discards the composition", true, "", "b + focus-out", {});
        add("gaining focus discards the composition", true, "", "b focus-in", {.hint = true});

        // Inserting into the field's selection
        add("commit replaces the selection", true, "xyz", "sel:1-3 b 1", {.text = "xB1 ", .caret = 4});
        // The base is 3 and the extent 1, so the replaced range has to be ordered first: "yz"
        // goes, and the caret ends behind the two inserted characters at 3.
        add("backward selection", true, "xyz", "sel:3-1 ,", {.text = spelled("x[E236] "), .caret = 3});
        add("commit at a caret inside the text", true, "xyz", "sel:1-1 b 1", {.text = "xB1 yz", .caret = 4});
        // The harness sets base and extent to -1 for this, which must not be used as a position in
        // the text.
        add("no selection inserts at the end", true, "xyz", "sel:none b 1", {.text = "xyzB1 ", .caret = 6});
    }
    void keySequences()
    {
        QFETCH(bool, readable);
        QFETCH(QString, initial);
        QFETCH(QString, keys);
        QFETCH(Expect, expect);
        // A new harness for each row, so no composition, clock or Shift state carries over from
        // the row before.
        KeyHarness h(readable ? readableSuggester() : ime::Suggester::engine(), initial);
        h.run(keys);
        QCOMPARE(h.field.value, expect.text);
        // Extent and base are both compared with the caret, so a selection left behind fails the
        // row.
        QCOMPARE(h.field.extent, expect.caret);
        QCOMPARE(h.field.base, expect.caret);
        QCOMPARE(h.input.latinBuffer(), expect.latin);
        QCOMPARE(h.input.candidates(), expect.candidates);
        QCOMPARE(h.input.page(), expect.page);
        QCOMPARE(h.input.candidateBoxShown(), expect.box);
        QCOMPARE(h.input.imeOff(), expect.imeOff);
        QCOMPARE(h.input.hintBoxShown(), expect.hint);
    }

    // The number shown before each candidate is the digit that inserts it, on every page.
    void labelsNameTheirDigits()
    {
        for (int page = 0; page < 3; ++page) {
            KeyHarness shown(readableSuggester());
            // Page 0 sends "b", page 1 "b +" and page 2 "b + +".
            shown.run(QStringLiteral("b") + QStringLiteral(" +").repeated(page));
            const QStringList labels = shown.input.pageLabels();
            QCOMPARE(labels.size(), page < 2 ? 10 : 3);
            for (const QString &label : labels) {
                // A label is the digit, a full stop, a space and the candidate: in "3. B13" the
                // candidate starts at index 3.
                QCOMPARE(label.mid(1, 2), QStringLiteral(". "));
                // Picking ends the composition, so each label gets its own harness brought to the
                // same page.
                KeyHarness picked(readableSuggester());
                picked.run(QStringLiteral("b") + QStringLiteral(" +").repeated(page) + u' ' + label.front());
                QCOMPARE(picked.field.value, label.mid(3) + u' ');
            }
        }
    }

    // With the shipped dictionary open, a commit offers the words that follow it, and
    // Backspace first closes them before it edits the field.
    void nextWordsFromTheDictionary()
    {
        QVERIFY(ime::db().openFile(ime::Db::defaultAssetPath()));
        struct Case
        {
            const char *keys;
            const char *text;
            bool box;
        };
        for (const Case &c :
             {Case{"o 1", "[E28D] ", true}, Case{"o 1 BS", "[E28D] ", false}, Case{"o 1 BS BS", "[E28D]", false}}) {
            KeyHarness h(ime::Suggester::engine());
            h.run(QString::fromLatin1(c.keys));
            QCOMPARE(h.field.value, spelled(QString::fromLatin1(c.text)));
            QCOMPARE(h.input.candidateBoxShown(), c.box);
            // The lookup takes the committed word without the space that the commit put behind it.
            if (c.box)
                QCOMPARE(h.input.candidates(), ime::nextSuggestion(spelled(QStringLiteral("[E28D]"))));
        }
        // Restores the closed dictionary that initTestCase checks for.
        ime::db().close();
    }

    // The expected values reserve 30 of width for each candidate and 200 of height. The box starts
    // at the selection's right and bottom edges; if it would reach the window's edge it goes to
    // the left of the column, or 200 higher.
    void candidateBoxPlacement_data()
    {
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPointF>("expected");
        // Window 880 x 670, text columns 20 wide; a caret is 20 wide and 1 high once rotated.
        QTest::newRow("room on both sides") << QRectF(100, 100, 20, 1) << 3 << QPointF(120, 101);
        QTest::newRow("near the right edge opens left of the column")
            << QRectF(830, 100, 20, 1) << 3 << QPointF(740, 101);
        // 770 + 20 + 3 * 30 = 880, the window's width, already counts as no room, so x becomes 770
        // - 90 = 680. One pixel less, in the next row, stays.
        QTest::newRow("exactly touching the right edge moves") << QRectF(770, 100, 20, 1) << 3 << QPointF(680, 101);
        QTest::newRow("one pixel of room stays") << QRectF(769, 100, 20, 1) << 3 << QPointF(789, 101);
        QTest::newRow("a full page needs 300 of room") << QRectF(600, 100, 20, 1) << 10 << QPointF(300, 101);
        QTest::newRow("near the bottom opens 200 higher") << QRectF(100, 499, 20, 1) << 3 << QPointF(120, 300);
        // The selection ends at 470, and 470 + 200 = 670 touches the bottom, so y becomes 470 -
        // 200 = 270.
        QTest::newRow("exactly touching the bottom moves") << QRectF(100, 469, 20, 1) << 3 << QPointF(120, 270);
        QTest::newRow("one pixel above the limit stays") << QRectF(100, 468, 20, 1) << 3 << QPointF(120, 469);
        // Both directions move independently: x is 840 - 2 * 30 = 780 and y is 601 - 200 = 401.
        QTest::newRow("corner") << QRectF(840, 600, 20, 1) << 2 << QPointF(780, 401);
        QTest::newRow("a selection spans its end points") << QRectF(100, 100, 20, 80) << 3 << QPointF(120, 180);
    }
    void candidateBoxPlacement()
    {
        QFETCH(QRectF, selection);
        QFETCH(int, count);
        QFETCH(QPointF, expected);
        QCOMPARE(ime::ImeInput::candidateBoxPosition(selection, QSizeF(880, 670), 20, count), expected);
    }

    void hintHasTwoParagraphs()
    {
        const QStringList paragraphs = ime::ImeInput::hintText().split(QStringLiteral("\n\n"));
        // QCOMPARE returns on failure, so the loop below can index both paragraphs.
        QCOMPARE(paragraphs.size(), 2);
        const QList<qsizetype> wordCounts{19, 14};
        for (int p = 0; p < 2; ++p) {
            const QString &paragraph = paragraphs.at(p);
            QVERIFY(paragraph.endsWith(spelled(QStringLiteral("[E237] "))));
            const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(words.size(), wordCounts.at(p));
            QCOMPARE(words.at(7), QStringLiteral("shift"));
            for (const QString &word : words) {
                if (word == u"shift" || word == u"keyboard")
                    continue;
                // This range starts at E234, below the first letter, because words may carry
                // punctuation such as the full stop E237.
                for (QChar c : word)
                    QVERIFY2(c.unicode() >= 0xE234 && c.unicode() <= 0xE34F, qPrintable(word));
            }
        }
        // This split keeps empty parts, so a doubled space before the word would shift its index;
        // the check below rules doubled spaces out for the whole paragraph.
        QCOMPARE(paragraphs.at(0).split(u' ').at(15), QStringLiteral("keyboard"));
        QVERIFY(!paragraphs.at(0).contains(QStringLiteral("  ")));
    }
};

QTEST_GUILESS_MAIN(TestImeInput)
#include "tst_ime_input.moc"
