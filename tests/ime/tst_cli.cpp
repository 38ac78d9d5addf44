/*
 * Runs the command-line program as a child process and checks its exit code, standard output and
 * standard error. Each test hands its arguments to runCli, which waits for the program to end and
 * returns the three results as a Run. The tests share no state, so their order does not matter.
 * Data-driven tests cover accepted and refused arguments, while two others look for words in the
 * dictionary that the program loads by itself.
 */
#include "ime_test_util.h"

#include <QProcess>
#include <QTest>

namespace {

struct Run
{
    // Holds -1 when the program did not start, timed out or crashed, a value that matches neither
    // the 0 nor the 2 the tests expect.
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(IME_CLI), arguments);
    // Also returns false when the program could not be started, so a wrong path ends here as well
    // as a run longer than 30 seconds.
    if (!process.waitForFinished(30000))
        return {-1, {}, {}};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void output_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("rules in hex, three words") << QStringList{"--rules", "--hex", "bagsh", "naima", "dund"}
                                                   << QByteArray("E2C1 E26D E2EE E301 E2D6\n"
                                                                 "E2B1 E26C E27E E2F4 E268 | E2B1 E26C E27E E2F3 E26A\n"
                                                                 "E30E E2A9 E2B8 E311 | E310 E2A9 E2B8 E311 | "
                                                                 "E30E E2A9 E2B8 E312 | E310 E2A9 E2B8 E312\n");
        // Gives a single output line: "ab" is the one word, wherever the options stand.
        QTest::newRow("options after the words") << QStringList{"ab", "--hex", "--rules"} << QByteArray("E266 E2C3\n");
        // The same word without --rules starts with E28D, as suggestionUsesShippedDictionary
        // checks.
        QTest::newRow("rules skip the fixed word") << QStringList{"--rules", "--hex", "n"} << QByteArray("E2B3\n");
        QTest::newRow("empty candidate prints as nothing") << QStringList{"--rules", "--hex", "B"} << QByteArray("\n");
        QTest::newRow("text as UTF-8") << QStringList{
            "--rules", "a",
            "i"} << (QString(QChar(0xE264)) + "\n" + QChar(0xE279) + " | " + QChar(0xE282) + "\n").toUtf8();
        QTest::newRow("nothing convertible") << QStringList{"--hex", "B"} << QByteArray("\n");
    }

    void output()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
    }

    void suggestionUsesShippedDictionary()
    {
        const Run fixed = runCli({"--hex", "n"});
        QCOMPARE(fixed.exitCode, 0);
        // Compares just the start, because dictionary words may follow these two candidates.
        QVERIFY2(fixed.out.startsWith("E28D | E2B3"), fixed.out);
        QVERIFY2(fixed.err.isEmpty(), fixed.err);

        // The word for "cancel" is in the program's own texts, so the dictionary has it.
        const Run cancel = runCli({"--hex", "ugei"});
        QVERIFY2(cancel.out.startsWith("E2A2 E2EB E277 E27B"), cancel.out);
    }

    void nextWords()
    {
        // In the program's texts the word for "song" is followed by the word for "choose".
        const QString word = codesToText("E30E E26C E2EC E291 E28D");
        const Run run = runCli({"--hex", "--next", word});
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> lines = run.out.split('\n');
        // One line of output ends in a newline, so splitting gives the line and an empty piece
        // after it.
        QCOMPARE(lines.size(), 2);
        // Looks for a whole candidate at any position, so changed counts in the dictionary do not
        // break the test.
        QVERIFY2(QString::fromUtf8(lines.at(0))
                     .split(QStringLiteral(" | "))
                     .contains(QStringLiteral("E2FE E291 E2BC E2EC E291 E31D E28D")),
                 run.out);
        const Run none = runCli({"--next", codesToText("E2C2 E2AA E2ED E2AC E313 E273")});
        QCOMPARE(none.out, QByteArray("\n"));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no word") << QStringList{};
        QTest::newRow("options only") << QStringList{"--rules", "--hex"};
        QTest::newRow("unknown option") << QStringList{"--fast", "ab"};
        QTest::newRow("next with two words") << QStringList{"--next", "a", "b"};
        QTest::newRow("next with rules") << QStringList{"--rules", "--next", "a"};
        QTest::newRow("dictionary without a file") << QStringList{"ab", "--dictionary"};
    }

    void badArguments()
    {
        QFETCH(QStringList, arguments);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 2);
        // Usage goes to standard error, so a caller that reads standard output gets no stray text.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("usage: varuno-ime"), run.err);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
