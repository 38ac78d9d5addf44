/*
 * Checks how the input engine turns typed Latin letters into lists of Menksoft candidates when no
 * dictionary is open. Tables of cases cover suggestion(), which puts fixed words before the rule
 * candidates, and algorithmSuggestion(), which gives the rule candidates alone. Further cases test
 * the parts beneath them: the context predicates, the converter keys, the fixed words and the
 * punctuation. A simple second form of the conversion loop serves as the reference for the bounded
 * one. Candidates are compared as hexadecimal codes, and their order counts.
 */
#include "ime_input/char_convertor.h"
#include "ime_input/context.h"
#include "ime_input/converters.h"
#include "ime_input/db.h"
#include "ime_test_util.h"

#include <QSet>
#include <QTest>

using namespace ime;

namespace {

// Straightforward, unbounded form of the conversion loop, to check the bounded one against.
QStringList unboundedConversion(const QString &latin, qsizetype truncateTo = -1)
{
    // "ng" is one letter to the converters and is folded into N before positions are counted. The
    // replacement runs from left to right, so "nngg" becomes "nNg" and "ngng" becomes "NN".
    QString word = latin;
    word.replace(QStringLiteral("ng"), QStringLiteral("N"));
    // Starting from one empty candidate gives the first letter something to extend. It also means
    // that a word without any known letter returns one empty candidate, not an empty list.
    QStringList list{QString()};
    for (qsizetype i = 0; i < word.size(); ++i) {
        Converter convert = nullptr;
        for (const auto &[key, converter] : converters()) {
            if (key == word.at(i))
                convert = converter;
        }
        // A letter without a converter writes nothing but stays in the word, so its neighbours
        // still see it. In "aIa" the two a's come out as initial and final.
        if (!convert)
            continue;
        // The length is fixed before the loop, because forks are appended to the same list and
        // must not be extended a second time by the same letter.
        const qsizetype n = list.size();
        for (qsizetype j = 0; j < n; ++j) {
            // A copy is needed: the entry is overwritten below while the other forms still have to
            // be built on the old text.
            const QString before = list.at(j);
            // The last code written in this very candidate, which may differ from one candidate to
            // the next. It is unset while the candidate is empty, even if letters without a form
            // came before.
            std::optional<char16_t> previous;
            if (!before.isEmpty())
                previous = before.back().unicode();
            const Codes codes = convert(Context(i, word, previous));
            if (codes.isEmpty())
                continue;
            // The first form replaces the entry in place, and the others go to the end of the
            // list. For "dund" the first d gives E30E and E310, and the last d turns these two
            // into E30E..E311, E310..E311, E30E..E312, E310..E312, the order the tables expect.
            list[j] = before + QChar(codes[0]);
            for (qsizetype k = 1; k < codes.size(); ++k)
                list.append(before + QChar(codes[k]));
        }
        // Cutting after each letter gives the same result as cutting the full list at the end: an
        // entry keeps its place and new ones only go behind it, so nothing beyond the limit can
        // move into the part that is kept.
        if (truncateTo >= 0 && list.size() > truncateTo)
            list.resize(truncateTo);
    }
    return list;
}

} // namespace

class TestCharConvertor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // These cases describe the engine without a dictionary.
        QVERIFY(!db().isOpen());
    }

    void suggestionWithoutDictionary_data()
    {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty word") << ""
                                    << "";
        QTest::newRow("a isolate") << "a"
                                   << "E264";
        QTest::newRow("ab") << "ab"
                            << "E266 E2C3";
        // E28D is the fixed word; E2B3 is what the rules give, as the same input shows in
        // algorithm_data().
        QTest::newRow("n: fixed word first") << "n"
                                             << "E28D | E2B3";
        QTest::newRow("gi: fixed word first") << "gi"
                                              << "E321 E27B | E2E3 E27B";
        QTest::newRow("bagsh") << "bagsh"
                               << "E2C1 E26D E2EE E301 E2D6";
        // The two candidates differ in the last two codes together: the form of the final a
        // depends on the form chosen for the m before it.
        QTest::newRow("naima") << "naima"
                               << "E2B1 E26C E27E E2F4 E268 | E2B1 E26C E27E E2F3 E26A";
        QTest::newRow("dund") << "dund"
                              << "E30E E2A9 E2B8 E311 | E310 E2A9 E2B8 E311 | "
                                 "E30E E2A9 E2B8 E312 | E310 E2A9 E2B8 E312";
        QTest::newRow("angga becomes aNga") << "angga"
                                            << "E266 E2BC E2E9 E26A";
        // The rules return one empty candidate here, as algorithm_data() shows, but suggestion()
        // does not pass it on.
        QTest::newRow("B has no converter") << "B"
                                            << "";
        // The position is counted in the typed word, not in the written text: a is the only letter
        // that shows, yet it takes the initial form E266 and not the isolate E264.
        QTest::newRow("aB: a is initial") << "aB"
                                          << "E266";
        QTest::newRow("tut: tooth u") << "tut"
                                      << "E308 E2A9 E30A";
        QTest::newRow("in: fixed word") << "in"
                                        << "E321 E27E E2B5 | E27A E2B5 | E280 E2B5";
        QTest::newRow("iyer: fixed word") << "iyer"
                                          << "E27E E321 E26C E325 | E27A E320 E276 E325 | "
                                             "E280 E320 E276 E325";
        // Lowercase "n" has a fixed word in front of its rule candidate; "N" has only the latter.
        QTest::newRow("fixed words are case-sensitive") << "N"
                                                        << "E2BC";
        QTest::newRow("unknown letters only") << "BIB"
                                              << "";
    }

    void suggestionWithoutDictionary()
    {
        QFETCH(QString, latin);
        QFETCH(QString, expected);
        // The expected text is parsed and written back, so spacing in the table does not matter
        // and a failure prints both sides as codes. An empty list and a list with one empty
        // candidate stay distinct, as "" and "<empty>".
        QCOMPARE(toHex(suggestion(latin)), toHex(candidateList(expected)));
    }

    // Rule candidates alone, including the letters' context rules that the cases above
    // leave untouched.
    void algorithm_data()
    {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty word keeps one empty candidate") << ""
                                                              << "<empty>";
        QTest::newRow("no converter keeps one empty candidate") << "B"
                                                                << "<empty>";
        QTest::newRow("n without its fixed word") << "n"
                                                  << "E2B3";
        QTest::newRow("gi without its fixed word") << "gi"
                                                   << "E2E3 E27B";
        QTest::newRow("skipped letter still a neighbour") << "aIa"
                                                          << "E266 E268";
        QTest::newRow("ng twice") << "ngng"
                                  << "E2BC E2BB";
        QTest::newRow("ng left to right") << "nngg"
                                          << "E2B1 E2BC E2E8";
        QTest::newRow("final g after a") << "aNg"
                                         << "E266 E2BC E2E7";
        // The same final g as in the row above, but the word has an e in place of the a, and the
        // code changes from E2E7 to E2E8.
        QTest::newRow("final g without a or o") << "eg"
                                                << "E271 E2E8";
        QTest::newRow("ugei spells the cancel word") << "ugei"
                                                     << "E2A2 E2EB E277 E27B";
        QTest::newRow("isolate i: two forms") << "i"
                                              << "E279 | E282";
        QTest::newRow("initial d: two forms") << "de"
                                              << "E30E E273 | E310 E273";
        QTest::newRow("final i after b") << "bi"
                                         << "E2C1 E27C";
        QTest::newRow("medial i after a") << "sain"
                                          << "E2FD E26C E281 E2B5";
        QTest::newRow("medial i after a and b") << "bain"
                                                << "E2C1 E26D E281 E2B5";
        QTest::newRow("medial i after tooth u") << "buin"
                                                << "E2C2 E2AA E27E E2B5";
        // In this word and in "buin" the letter before i is u, but u is written E2AA there and
        // E292 here, and i follows with E27E there and E281 here.
        QTest::newRow("medial i after other u") << "abuin"
                                                << "E266 E2C6 E292 E281 E2B5";
        QTest::newRow("o after b, final o twice") << "bolo"
                                                  << "E2C2 E28A E2FA E285 | E2C2 E28A E2FA E286";
        QTest::newRow("final u twice") << "tuu"
                                       << "E308 E2A9 E2A3 | E308 E2A9 E2A4";
        QTest::newRow("final u after h") << "ahu"
                                         << "E266 E2DD E2A7 | E266 E2DD E2A5";
        QTest::newRow("initial h before u, tooth u after h") << "hugen"
                                                             << "E2D4 E2AA E2EB E277 E2B5";
        QTest::newRow("initial h before a, final g") << "hamag"
                                                     << "E2CE E26C E2F4 E26C E2E7";
        QTest::newRow("medial h before a") << "aha"
                                           << "E266 E2D8 E268";
        QTest::newRow("medial g in a front word") << "tegri"
                                                  << "E308 E276 E2EF E327 E27B";
        // Compare "bagsh", where g also stands between a and a consonant and becomes E2EE. The w
        // earlier in this word changes it to E2EF.
        QTest::newRow("medial g after a foreign letter") << "wagsa"
                                                         << "E329 E26C E2EF E301 E268";
        QTest::newRow("medial g in a word made male by A") << "Agsa"
                                                           << "E266 E2EE E301 E268";
        QTest::newRow("medial g before a") << "agai"
                                           << "E266 E2EA E26C E27B";
        QTest::newRow("medial g before u") << "agu"
                                           << "E266 E2ED E2A7 | E266 E2ED E2A5";
        QTest::newRow("initial g before u") << "gu"
                                            << "E2E6 E2A7 | E2E6 E2A5";
        QTest::newRow("isolate g") << "g"
                                   << "E2E4";
        QTest::newRow("final e after g") << "ege"
                                         << "E271 E2EB E275";
        QTest::newRow("final e after b") << "ebe"
                                         << "E271 E2C5 E275";
        QTest::newRow("n before a separated final e") << "ene"
                                                      << "E271 E2B6 E274";
        QTest::newRow("n before a separated final a") << "ana"
                                                      << "E266 E2B6 E26A";
        QTest::newRow("medial n before a consonant") << "anta"
                                                     << "E266 E2B8 E30B E268 | E266 E2B8 E30C E268";
        QTest::newRow("medial n before u") << "anu"
                                           << "E266 E2B7 E2A3 | E266 E2B7 E2A4";
        // The fork at m decides the ending: E2F6 is followed by E273, and E2F3 by E274. The two
        // forms are not combined freely, so there are two candidates and not four.
        QTest::newRow("m after front g, separated e") << "egme"
                                                      << "E271 E2EF E2F6 E273 | E271 E2EF E2F3 E274";
        QTest::newRow("l: separated form first") << "tala"
                                                 << "E308 E26C E2F9 E26A | E308 E26C E2FA E268";
        QTest::newRow("y: separated form first") << "aya"
                                                 << "E266 E31F E268 | E266 E320 E268";
        // The order of the forms belongs to the result: for r the form that takes the final E26A
        // comes second, while in "tala" the corresponding form of l comes first.
        QTest::newRow("r: separated form second") << "ara"
                                                  << "E266 E327 E268 | E266 E325 E26A";
        QTest::newRow("w: separated form second") << "awa"
                                                  << "E266 E32C E268 | E266 E32B E26A";
        QTest::newRow("medial U: two forms") << "kUl"
                                             << "E334 E2AA E2F9 | E334 E2A8 E2F9";
        QTest::newRow("medial and initial O") << "ObOd"
                                              << "E289 E2C6 E288 E311 | E289 E2C6 E288 E312";
        QTest::newRow("medial A") << "bAr"
                                  << "E2C1 E26E E325";
        QTest::newRow("L after N") << "aNLa"
                                   << "E266 E2BC E34D E268";
        QTest::newRow("foreign letters") << "KcHRZC"
                                         << "E339 E341 E347 E349 E34E E34F";
        QTest::newRow("x and q") << "xaq"
                                 << "E303 E26C E316";
    }

    void algorithm()
    {
        QFETCH(QString, latin);
        QFETCH(QString, expected);
        // Unlike suggestion(), this leaves out the fixed words, so "n" and "gi" give one candidate
        // here and two there.
        QCOMPARE(toHex(algorithmSuggestion(latin)), toHex(candidateList(expected)));
    }

    void contextPredicates()
    {
        const QString word = QStringLiteral("tuba");
        // The third argument is the code written last, unset here. It is separate from the
        // neighbouring letters, which the context takes from the word by index.
        const Context first(0, word, std::nullopt);
        QCOMPARE(first.location(), Location::INITIAL);
        QVERIFY(first.isInitial() && !first.isMedial());
        QVERIFY(first.previous.isEmpty());
        QCOMPARE(first.next.toString(), QStringLiteral("u"));

        const Context third(2, word, char16_t(0xE2A9));
        QCOMPARE(third.location(), Location::MEDIAL);
        // At index 2 just the final a is left after the letter, while at index 1 two letters are
        // left and the answer is no.
        QVERIFY(third.canUserMvs());
        QVERIFY(!Context(1, word, std::nullopt).canUserMvs());
        QVERIFY(Context(3, word, std::nullopt).isPreviousRound());
        QCOMPARE(Context(3, word, std::nullopt).location(), Location::FINAL);
        QCOMPARE(Context(0, QStringLiteral("a"), std::nullopt).location(), Location::ISOLATE);

        // Whatever is not a vowel counts as a consonant, including no letter at all and letters
        // without a converter. Code that needs a real neighbour must test for an empty one itself.
        QVERIFY(Context::isConsonant(u""));
        QVERIFY(Context::isConsonant(u"I"));
        QVERIFY(!Context::isConsonant(u"U"));

        QVERIFY(Context(0, QStringLiteral("Oba"), std::nullopt).isMaleWord());
        // One E is enough to deny it although the word has an a, and "bid" below is denied for
        // having no male vowel at all.
        QVERIFY(!Context(0, QStringLiteral("bagE"), std::nullopt).isMaleWord());
        QVERIFY(!Context(0, QStringLiteral("bid"), std::nullopt).isMaleWord());

        const Context foreign(3, QStringLiteral("akaga"), std::nullopt);
        // The argument is the last index looked at, inclusive, whatever the context's own index
        // is. The k sits at 1, so 0 finds nothing and 1 does; -1 looks at nothing.
        QVERIFY(!foreign.findForeignLetterPrevious(-1));
        QVERIFY(!foreign.findForeignLetterPrevious(0));
        QVERIFY(foreign.findForeignLetterPrevious(1));
        QVERIFY(foreign.findForeignLetterPrevious(4));

        // Asked with the index of the u. The answer is yes at the start of a word or after a
        // single first consonant, and no after a vowel, after two consonants or for an index
        // before the word.
        QVERIFY(Context(0, QStringLiteral("ud"), std::nullopt).needToothU(0));
        QVERIFY(Context(0, QStringLiteral("tud"), std::nullopt).needToothU(1));
        QVERIFY(!Context(0, QStringLiteral("aud"), std::nullopt).needToothU(1));
        QVERIFY(!Context(0, QStringLiteral("stud"), std::nullopt).needToothU(2));
        QVERIFY(!Context(0, QStringLiteral("tud"), std::nullopt).needToothU(-1));
    }

    void converterKeys()
    {
        QString keys;
        for (const auto &entry : converters())
            keys.append(entry.first);
        // Compares the order of the table as well as its content, so a converter that is added or
        // moved has to be entered here too.
        QCOMPARE(keys, QStringLiteral("aeiouEnNbphgmlsxtdqjyrwfkKczHRLZCAOU"));
        QCOMPARE(keys.size(), 36);
        for (QChar letter : QStringLiteral("BIvVFGJMPQSTWXY0 -"))
            QVERIFY2(!converterFor(letter), qPrintable(QString(letter)));
        // A code that is already Menksoft is output, not input, and has no converter.
        QVERIFY(!converterFor(QChar(0xE264)));
    }

    void fixedWords()
    {
        QCOMPARE(memoryWords().size(), 13);
        // Each group lists spellings that lead to the same word. Together they hold 2 + 2 + 3 + 2
        // + 2 + 2 = 13 spellings, as many as the table has entries.
        const QStringList sameWord[] = {{"yin", "in"}, {"un", "on"},    {"n", "o", "u"},
                                        {"gi", "yi"},  {"iyer", "ier"}, {"ien", "iyen"}};
        for (const QStringList &group : sameWord) {
            for (const QString &latin : group)
                QCOMPARE(memoryWords().value(latin), memoryWords().value(group.front()));
        }
        QCOMPARE(toHex({memoryWords().value("ien")}), QStringLiteral("E27E E321 E26C E2B5"));
        QVERIFY(!memoryWords().contains("Yin"));
    }

    void punctuation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("comma") << ","
                               << "E236";
        QTest::newRow("full stop") << "."
                                   << "E237";
        QTest::newRow("exclamation") << "!"
                                     << "E250";
        QTest::newRow("caret") << "^"
                               << "E235";
        QTest::newRow("star") << "*"
                              << "E25F";
        QTest::newRow("open paren") << "("
                                    << "E253";
        QTest::newRow("close paren") << ")"
                                     << "E254";
        QTest::newRow("less") << "<"
                              << "E255";
        QTest::newRow("greater") << ">"
                                 << "E256";
        QTest::newRow("open bracket") << "["
                                      << "E257";
        QTest::newRow("close bracket") << "]"
                                       << "E258";
        QTest::newRow("colon") << ":"
                               << "E238";
        // One key inserts both quotation marks, with two spaces between them.
        QTest::newRow("double quote") << "\""
                                      << "E259 20 20 E25A";
        QTest::newRow("question") << "?"
                                  << "E251";
    }

    void punctuation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, inserted);
        // A key missing from the table would give an empty text, which prints as "<empty>" and so
        // fails against the expected codes.
        QCOMPARE(toHex({punctuations().value(typed)}), inserted);
    }

    void punctuationHasNoOtherKeys()
    {
        // As many as there are rows in punctuation_data(), so a new key needs a row there as well.
        QCOMPARE(punctuations().size(), 14);
        QVERIFY(!punctuations().contains("-"));
        QVERIFY(!punctuations().contains("+"));
    }

    // Each two-form letter doubles the list; the first 512 of the full order are kept.
    void boundedCandidates()
    {
        const QString thirteenForks = "d" + QString("at").repeated(12) + "a";
        const QStringList full = unboundedConversion(thirteenForks);
        // The d and the twelve t's have two forms each and the a's have one, which makes 2^13 =
        // 8192 candidates, sixteen times the bound of 512.
        QCOMPARE(full.size(), 8192);
        QCOMPARE(algorithmSuggestion(thirteenForks), full.mid(0, maxAlgorithmCandidates));

        const QString fortyLetters = "d" + QString("at").repeated(19) + "a";
        QCOMPARE(fortyLetters.size(), 40);
        const QStringList bounded = algorithmSuggestion(fortyLetters);
        QCOMPARE(bounded.size(), maxAlgorithmCandidates);
        // Twenty forks would make 2^20, over a million candidates, so here the reference is cut
        // after each letter as well. The comparison above, against a list built in full, is the
        // one that shows which candidates have to be kept.
        QCOMPARE(bounded, unboundedConversion(fortyLetters, maxAlgorithmCandidates));
        // The first candidate takes the first form at each fork: E30E for d, then E26C E30B for
        // each "at", and E268 for the final a.
        QCOMPARE(toHex({bounded.front()}), "E30E " + QString("E26C E30B ").repeated(19) + "E268");
        // A set drops duplicates, so equal sizes mean that the bounded candidates all differ.
        QCOMPARE(QSet<QString>(bounded.cbegin(), bounded.cend()).size(), bounded.size());

        // Normal words stay well below the bound and keep their full list.
        QCOMPARE(algorithmSuggestion("dund").size(), 4);
        // With no dictionary and no fixed word for this input, suggestion() has nothing to add, so
        // its list is exactly as long as the bound.
        QCOMPARE(suggestion(fortyLetters).size(), maxAlgorithmCandidates);
    }
};

// Nothing here draws or takes key events, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCharConvertor)
#include "tst_char_convertor.moc"
