// Time per suggestion call, by word length, against the shipped dictionary and against a
// generated one of 200,000 rows. Prints a table; not a pass/fail test.
//
//   ime_bench_suggestion [--rows N] [--rounds N] [--keep FILE]

#include "ime_input/char_convertor.h"
#include "ime_input/db.h"
#include "dictionary/dictionary_builder.h"
#include "dictionary/text_source.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// Letter pairs of the common-word list drive a simple chain, so generated words share
// the prefixes real words have.
class WordChain
{
public:
    // Records, for each letter, every letter seen after it, with '^' standing for the start of a
    // word and '$' for its end. The word "at" adds a after '^', t after a and '$' after t. Repeats
    // are kept on purpose: a pair seen ten times sits in the list ten times and is drawn ten times
    // as often.
    explicit WordChain(const QStringList &words)
    {
        for (const QString &word : words) {
            QChar previous = u'^';
            for (QChar c : word) {
                m_next[previous].append(c);
                previous = c;
            }
            m_next[previous].append(u'$');
        }
    }

    // Walks the chain from '^' until an end mark is drawn or maxLength is reached, so the result
    // may stop in mid-word. A chain built from no words gives an empty string.
    QString generate(QRandomGenerator &random, int maxLength) const
    {
        QString word;
        QChar previous = u'^';
        while (word.size() < maxLength) {
            const QList<QChar> &choices = m_next.value(previous);
            if (choices.isEmpty())
                break;
            const QChar c = choices.at(random.bounded(int(choices.size())));
            if (c == u'$') {
                if (word.size() >= 3)
                    break;
                // An end mark drawn before the third letter is ignored: previous stays as it was,
                // so the next turn draws again from the same letter's list.
                continue;
            }
            word.append(c);
            previous = c;
        }
        return word;
    }

private:
    QHash<QChar, QList<QChar>> m_next;
};

struct Timing
{
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Takes its own copy to sort, so the caller's samples keep their order. No samples give three
// zeros.
Timing summarise(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    // The rank is q times the count, rounded down: of 1000 samples the median is samples[500] and
    // p99 is samples[990]. The clamp keeps the index inside the list even for q = 1.
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    return {at(0.5), at(0.99), samples.back()};
}

// Words typed so far: prefixes of every length from 1 to 12.
QList<QStringList> queryWords(const WordChain &chain, QRandomGenerator &random, int perLength)
{
    // Thirteen lists so that a length is its own index; entry 0 stays empty.
    QList<QStringList> byLength(13);
    for (int length = 1; length <= 12; ++length) {
        // Words too short for this length are thrown away and drawn again, so the loop ends only
        // if the chain can produce words of up to 12 letters. A longer word is cut: "station"
        // serves length 3 as "sta".
        while (byLength[length].size() < perLength) {
            const QString word = chain.generate(random, 12);
            if (word.size() >= length)
                byLength[length].append(word.left(length));
        }
    }
    return byLength;
}

void measure(const char *title, const QList<QStringList> &byLength, int rounds)
{
    std::printf("\n%s\n", title);
    std::printf("%8s %12s %12s %12s %10s\n", "letters", "median us", "p99 us", "max us", "calls");
    std::vector<double> all;
    // Adding each result's size to a volatile keeps the optimiser from dropping a call whose
    // result is otherwise unused.
    volatile qsizetype sink = 0;
    for (int length = 1; length <= 12; ++length) {
        std::vector<double> samples;
        // Runs rounds + 1 passes and records all but the first: 200 prefixes and 5 rounds give
        // 1000 samples per length.
        for (int round = 0; round <= rounds; ++round) {
            for (const QString &latin : byLength[length]) {
                const auto start = Clock::now();
                sink = sink + ime::suggestion(latin).size();
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                if (round > 0) // the first round warms caches and prepares statements
                    samples.push_back(us);
            }
        }
        // The closing "all" row is worked out from the pooled samples, since percentiles of the
        // single lengths cannot be combined into one.
        all.insert(all.end(), samples.begin(), samples.end());
        const Timing t = summarise(samples);
        std::printf("%8d %12.1f %12.1f %12.1f %10zu\n", length, t.median, t.p99, t.max, samples.size());
    }
    const Timing t = summarise(all);
    std::printf("%8s %12.1f %12.1f %12.1f %10zu\n", "all", t.median, t.p99, t.max, all.size());
}

// Where the time of one call goes: the rules, the dictionary query, the merge.
void partsOf(const QList<QStringList> &byLength)
{
    std::vector<double> rules, lookup;
    for (int round = 0; round < 3; ++round) {
        for (int length = 1; length <= 12; ++length) {
            for (const QString &latin : byLength[length]) {
                auto start = Clock::now();
                const qsizetype n = ime::algorithmSuggestion(latin).size();
                // One time stamp ends the first part and starts the second, so nothing falls
                // between them.
                auto middle = Clock::now();
                const qsizetype m = ime::db().dbSuggestion(latin).size();
                auto end = Clock::now();
                // Round 0 is a warm-up, as in measure(). Using n and m also keeps both calls
                // alive, and prefixes for which neither part finds anything are left out of the
                // figures.
                if (round > 0 && n + m > 0) {
                    rules.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
                    lookup.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
                }
            }
        }
    }
    const Timing r = summarise(rules);
    const Timing l = summarise(lookup);
    std::printf("  parts: rules median %.1f us p99 %.1f us; dictionary median %.1f us p99 %.1f us\n", r.median, r.p99,
                l.median, l.p99);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int rows = 200000;
    int rounds = 5;
    QString keep;
    const QStringList args = app.arguments();
    // Options are read as name and value pairs. A last option without a value is ignored, an
    // unknown name is skipped together with its value, and a value that is not a number becomes 0.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--rows")
            rows = args.at(i + 1).toInt();
        else if (args.at(i) == u"--rounds")
            rounds = args.at(i + 1).toInt();
        else if (args.at(i) == u"--keep")
            keep = args.at(i + 1);
    }

    QString error;
    QStringList common;
    if (!TextSource::readWordList(QStringLiteral(IME_WORDS), common, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const WordChain chain(common);
    // The fixed seed makes runs comparable. The queries are drawn before the dictionary rows, so
    // changing --rows leaves the queries as they were.
    QRandomGenerator random(20240611);
    const QList<QStringList> queries = queryWords(chain, random, 200);

    {
        const auto start = Clock::now();
        // 1 + 2 * 19 + 1 = 40 letters. It is timed once, with no warm-up.
        const QString longWord = "d" + QString("at").repeated(19) + "a";
        const qsizetype n = ime::algorithmSuggestion(longWord).size();
        std::printf("40-letter word: %lld rule candidates in %.0f us\n", qlonglong(n),
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }

    if (!ime::db().openFile(QStringLiteral(IME_ASSET))) {
        std::fprintf(stderr, "cannot open %s\n", IME_ASSET);
        return 1;
    }
    measure("suggestion, shipped dictionary", queries, rounds);
    partsOf(queries);

    // The directory is deleted when main returns, and the generated dictionary with it, unless
    // --keep names a file elsewhere.
    QTemporaryDir dir;
    const QString generated = keep.isEmpty() ? dir.filePath("generated.sqlite") : keep;
    const auto buildStart = Clock::now();
    DictionaryBuilder builder;
    // Counts rows rather than calls, because the chain can generate the same word more than once.
    while (builder.rowCount() < rows) {
        // Counts follow a long tail, like word use does.
        const int uses = int(100000.0 / (1.0 + double(random.bounded(100000))));
        // The length limit varies from 12 to 15. For the count, a draw of 0 gives 100000 uses, 99
        // gives 1000, and every draw from 50000 up gives 1, so about half the words are rare ones.
        builder.addLatinWord(chain.generate(random, 12 + random.bounded(4)), std::max(1, uses));
    }
    if (!builder.write(generated, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("\ngenerated %lld rows in %.1f s\n", qlonglong(builder.rowCount()),
                std::chrono::duration<double>(Clock::now() - buildStart).count());
    // Switches ime::db() to the generated file, and the same queries run again so that the two
    // tables can be compared.
    if (!ime::db().openFile(generated))
        return 1;
    measure("suggestion, generated dictionary", queries, rounds);
    partsOf(queries);
    return 0;
}
