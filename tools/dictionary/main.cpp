// Builds the input method's suggestion dictionary from the texts the program carries,
// the stand-in service's catalogue and the common-word list.

#include "dictionary/dictionary_builder.h"
#include "dictionary/text_source.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// Exit code 2 marks a wrong command line, as opposed to 1 from failure() for a run that could not
// finish.
int usage()
{
    std::fputs("usage: ime-dictionary --output FILE --words FILE [--texts FILE]... [--json FILE]...\n", stderr);
    return 2;
}

int failure(const QString &message)
{
    std::fprintf(stderr, "ime-dictionary: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString output;
    QStringList wordLists, tokenFiles, jsonFiles;
    // Options come in pairs of name and value, and the value is consumed inside the loop. With
    // "--output d --words" the third argument has no partner, so the usage text is printed.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return usage();
        const QString &option = args.at(i);
        const QString &value = args.at(++i);
        if (option == u"--output")
            output = value;
        else if (option == u"--words")
            wordLists.append(value);
        else if (option == u"--texts")
            tokenFiles.append(value);
        else if (option == u"--json")
            jsonFiles.append(value);
        else
            return usage();
    }
    // Texts and JSON files are optional, but an output and at least one word list are required.
    if (output.isEmpty() || wordLists.isEmpty())
        return usage();

    // All the input is read before anything is written, so an unreadable source ends the run with
    // the output untouched.
    QString error;
    QStringList texts;
    for (const QString &file : std::as_const(tokenFiles)) {
        if (!TextSource::readTokenFile(file, texts, error))
            return failure(error);
    }
    for (const QString &file : std::as_const(jsonFiles)) {
        if (!TextSource::readJsonStrings(file, texts, error))
            return failure(error);
    }
    QStringList words;
    for (const QString &file : std::as_const(wordLists)) {
        if (!TextSource::readWordList(file, words, error))
            return failure(error);
    }

    // Entries with equal counts keep the order in which they were added, so words from the texts
    // rank ahead of equally frequent ones found just in the word list.
    DictionaryBuilder builder;
    for (const QString &text : std::as_const(texts))
        builder.addText(text);
    for (const QString &word : std::as_const(words))
        builder.addLatinWord(word);

    // Built beside the target and moved over it, so a failed run leaves the old file.
    const QString partial = output + QStringLiteral(".partial");
    if (!builder.write(partial, error)) {
        QFile::remove(partial);
        return failure(error);
    }
    // QFile::rename() does not overwrite an existing file, so the old dictionary has to go first.
    QFile::remove(output);
    if (!QFile::rename(partial, output))
        return failure(QStringLiteral("cannot move %1 to %2").arg(partial, output));

    // textWords counts distinct entries, not uses. A word found in both a text and the list is a
    // single row, so the two word counts can add up to more than the rows.
    const DictionaryBuilder::Stats stats = builder.stats();
    std::printf("ime-dictionary: %d rows; %d words from %lld texts (%d typable by the rules), "
                "%d from the word list\n",
                stats.rows, stats.textWords, qlonglong(texts.size()), stats.textWordsTypable, stats.latinWords);
    return 0;
}
