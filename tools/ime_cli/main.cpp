// varuno-ime: the input method's converter on the command line.

#include "ime_input/char_convertor.h"
#include "ime_input/db.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char usage[] = "usage: varuno-ime [--rules] [--hex] WORD...\n"
                     "       varuno-ime [--hex] --next WORD\n"
                     "  --rules  rule-based candidates only (no fixed words, no dictionary, no merging)\n"
                     "  --hex    print code points as upper-case hex, space-separated\n"
                     "  --next   print the words that usually follow WORD (given in Mongolian script)\n"
                     "  --dictionary FILE  use FILE instead of the shipped dictionary\n";

int fail()
{
    std::fputs(usage, stderr);
    return 2;
}

// Goes through UCS-4 so that a surrogate pair prints as one code point. Codes are not padded: "AB"
// becomes "41 42".
QString render(const QString &candidate, bool hex)
{
    if (!hex)
        return candidate;
    QStringList codes;
    for (char32_t code : candidate.toUcs4())
        codes.append(QString::number(quint32(code), 16).toUpper());
    return codes.join(u' ');
}

// An empty list still prints its line break, so the output keeps one line per input word and can
// be matched up by position.
void printLine(const QStringList &candidates, bool hex)
{
    QStringList shown;
    shown.reserve(candidates.size());
    for (const QString &candidate : candidates)
        shown.append(render(candidate, hex));
    std::fputs(shown.join(QStringLiteral(" | ")).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Drops the program name, so the loop can start at 0.
    args.removeFirst();

    bool rules = false;
    bool hex = false;
    bool next = false;
    QString dictionary;
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--rules") {
            rules = true;
        } else if (arg == u"--hex") {
            hex = true;
        } else if (arg == u"--next") {
            next = true;
        } else if (arg == u"--dictionary") {
            // The file name is the next argument; a --dictionary at the very end is an error.
            if (++i == args.size())
                return fail();
            dictionary = args.at(i);
        } else if (arg == u"--help" || arg == u"-h") {
            // Help wins over whatever follows it and goes to stdout with exit code 0, unlike the
            // same text from fail().
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == u"--") {
            // Everything after -- is a word, even if it begins with a hyphen.
            words += args.mid(i + 1);
            break;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            // Unknown options end here. A lone hyphen is not an option and falls through to the
            // words.
            return fail();
        } else {
            words.append(arg);
        }
    }
    // --next looks up followers of exactly one word, and --rules works without the dictionary, so
    // the two cannot be combined.
    if (words.isEmpty() || (next && (rules || words.size() != 1)))
        return fail();

    // The rules need no dictionary, so --rules skips opening it. In the other modes a file that
    // does not open costs a warning on stderr, and the words are still processed.
    if (!rules) {
        const QString path = dictionary.isEmpty() ? ime::Db::defaultAssetPath() : dictionary;
        // Read in place: a command-line check should not leave a copy in the documents folder.
        if (!ime::db().openFile(path))
            std::fprintf(stderr, "varuno-ime: dictionary %s not available\n", qPrintable(path));
    }

    // The dictionary has to be open by now, since the lookups take no path and work on the shared
    // database object.
    for (const QString &word : std::as_const(words)) {
        if (next)
            printLine(ime::nextSuggestion(word), hex);
        else if (rules)
            printLine(ime::algorithmSuggestion(word), hex);
        else
            printLine(ime::suggestion(word), hex);
    }
    return 0;
}
