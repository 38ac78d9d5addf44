/*
 * Answers the questions a converter asks about one letter: where it stands, what is beside it and
 * what kind of word it is in. The neighbours are cut out once on construction, and an empty view
 * marks the edge of the word, which the position tests rely on.
 */
#include "ime_input/context.h"

namespace ime {

namespace {

bool isOneOf(QStringView s, QStringView letters)
{
    return s.size() == 1 && letters.contains(s.front());
}

} // namespace

// Members are initialised in declaration order and letterAt() reads word, so word must stay
// declared before previous and next.
Context::Context(qsizetype index, const QString &word, std::optional<char16_t> previousCode)
    : index(index), word(word), previous(letterAt(index - 1)), next(letterAt(index + 1)), previousCode(previousCode)
{
}

QStringView Context::letterAt(qsizetype n) const
{
    if (n < 0 || n >= word.size())
        return {};
    return QStringView(word).mid(n, 1);
}

Location Context::location() const
{
    if (previous.isEmpty() && next.isEmpty())
        return Location::ISOLATE;
    if (previous.isEmpty())
        return Location::INITIAL;
    if (!next.isEmpty())
        return Location::MEDIAL;
    return Location::FINAL;
}

bool Context::isInitial() const
{
    return previous.isEmpty() && !next.isEmpty();
}

bool Context::isMedial() const
{
    return !previous.isEmpty() && !next.isEmpty();
}

bool Context::isPreviousRound() const
{
    return isOneOf(previous, u"bpfkK");
}

// True just for the letter before a closing a or e: in "ana" that is index 1, which equals 3 - 2.
bool Context::canUserMvs() const
{
    return (word.endsWith(u'a') || word.endsWith(u'e')) && index == word.size() - 2;
}

// An empty view also counts as a consonant, so callers that care must first know the letter
// exists.
bool Context::isConsonant(QStringView s)
{
    return !isOneOf(s, u"aeiouAEOU");
}

// One e or u settles the answer even after an a, so "ane" is false; a word with i as its sole
// vowel is false too.
bool Context::isMaleWord() const
{
    bool male = false;
    for (QChar c : word) {
        switch (c.unicode()) {
        case u'a':
        case u'o':
        case u'A':
        case u'O':
            male = true;
            break;
        case u'e':
        case u'u':
        case u'E':
        case u'U':
            return false;
        default:
            break;
        }
    }
    return male;
}

bool Context::findForeignLetterPrevious(qsizetype n) const
{
    if (n < 0)
        return false;
    const QStringView foreign = u"wfkKczHRLZC";
    for (qsizetype k = qMin(n, word.size() - 1); k >= 0; --k) {
        if (foreign.contains(word.at(k)))
            return true;
    }
    return false;
}

// Holds for a u that opens the word or comes second after a consonant: the u in "dun" but not in
// "adun".
bool Context::needToothU(qsizetype n) const
{
    if (n < 0 || letterAt(n) != u"u")
        return false;
    return n == 0 || (n == 1 && isConsonant(letterAt(0)));
}

} // namespace ime
