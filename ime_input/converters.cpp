/*
 * Chooses the written form of each Latin letter as one or more private use code points, from its
 * position, its neighbours and sometimes the code chosen just before it. Each converter is a
 * stateless function of a Context, and the first code it returns extends the current candidate
 * while further codes open alternative spellings. Because a later letter may test the previous
 * code, a choice made for a consonant can carry over to the vowel after it. The converters are
 * gathered into one ordered table, from which a direct index by letter is built.
 */
#include "ime_input/converters.h"

#include <array>

namespace ime {

namespace {

using L = Location;

// An empty view matches nothing, so a test on a missing neighbour is simply false.
bool is(QStringView s, char16_t c)
{
    return s.size() == 1 && s.front() == c;
}

bool isAny(QStringView s, QStringView set)
{
    return s.size() == 1 && set.contains(s.front());
}

bool roundG(const Context &c)
{
    return c.isPreviousRound() || is(c.previous, u'h') || is(c.previous, u'g');
}

bool roundN(const Context &c)
{
    // 0xE2EF is the form convG gives a medial g before a consonant when its back-vowel test fails.
    // With no previous code the comparison is false.
    return c.isPreviousRound() || is(c.previous, u'N') || c.previousCode == 0xE2EF;
}

bool nextBack(const Context &c)
{
    return isAny(c.next, u"aoAO");
}
bool nextFront(const Context &c)
{
    return isAny(c.next, u"uU");
}
bool nextRound(const Context &c)
{
    return isAny(c.next, u"ouOU");
}
// A missing next letter would count as a consonant; the callers ask this in medial position, where
// one exists.
bool nextConsonant(const Context &c)
{
    return Context::isConsonant(c.next);
}

// Consonants that take their pre-separator form before a word-final a or e.
bool separatedBefore(const Context &c)
{
    if (!c.previousCode)
        return false;
    // Some of these codes are chosen by the consonant converters when canUserMvs() holds. In
    // "ana", n becomes 0xE2B6, and the final a then becomes 0xE26A instead of 0xE268.
    switch (*c.previousCode) {
    case 0xE2B6:
    case 0xE2D6:
    case 0xE2D7:
    case 0xE2E9:
    case 0xE2F3:
    case 0xE2F9:
    case 0xE2FF:
    case 0xE305:
    case 0xE31C:
    case 0xE325:
    case 0xE32B:
        return true;
    default:
        return false;
    }
}

// Scans from k back to the start of the word. A negative k gives false, but k must be below the
// word's length; callers pass the index before the current letter.
bool backVowelUpTo(const Context &c, qsizetype k)
{
    for (; k >= 0; --k) {
        const QChar ch = c.word.at(k);
        if (ch == u'a' || ch == u'o')
            return true;
    }
    return false;
}

// A letter with one form per position.
Codes fixed(const Context &c, char16_t isolate, char16_t initial, char16_t medial, char16_t final)
{
    // Converters that handle the medial position themselves pass 0 for medial, and it is not
    // reached because they return earlier in that case.
    switch (c.location()) {
    case L::ISOLATE:
        return {isolate};
    case L::INITIAL:
        return {initial};
    case L::MEDIAL:
        return {medial};
    case L::FINAL:
        return {final};
    }
    return {};
}

Codes convA(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {0xE264};
    case L::INITIAL:
        return {0xE266};
    case L::MEDIAL:
        return {char16_t(c.isPreviousRound() ? 0xE26D : 0xE26C)};
    case L::FINAL:
        if (separatedBefore(c))
            return {0xE26A};
        return {char16_t(c.isPreviousRound() ? 0xE26B : 0xE268)};
    }
    return {};
}

Codes convE(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {0xE270};
    case L::INITIAL:
        return {0xE271};
    case L::MEDIAL:
        // In the middle of a word the letter h or g before e is enough for the rounded form,
        // whatever code it was given.
        return {char16_t(roundG(c) ? 0xE277 : 0xE276)};
    case L::FINAL:
        if (separatedBefore(c))
            return {0xE274};
        // At the end the test is narrower: h no longer counts, and g counts when it was written as
        // 0xE2EB. In "ege" the g takes that code, so the last e is 0xE275.
        if (c.isPreviousRound() || c.previousCode == 0xE2EB)
            return {0xE275};
        return {0xE273};
    }
    return {};
}

Codes convI(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {0xE279, 0xE282};
    case L::INITIAL:
        return {0xE27A, 0xE280};
    case L::MEDIAL:
        // This must come before the vowel test below, which would otherwise give the i after a the
        // form 0xE281.
        if (c.word.endsWith(u"naima"))
            return {0xE27E};
        if (isAny(c.previous, u"aeo"))
            return {0xE281};
        // After a toothed u the i keeps its ordinary form: in "duin" it is 0xE27E, while in "auin"
        // it is 0xE281.
        if (is(c.previous, u'u') && !c.needToothU(c.index - 1))
            return {0xE281};
        return {char16_t(c.isPreviousRound() ? 0xE27F : 0xE27E)};
    case L::FINAL:
        return {char16_t(c.isPreviousRound() ? 0xE27C : 0xE27B)};
    }
    return {};
}

Codes convO(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {0xE283};
    case L::INITIAL:
        return {0xE284};
    case L::MEDIAL:
        return {char16_t(c.isPreviousRound() ? 0xE28A : 0xE289)};
    case L::FINAL:
        if (c.isPreviousRound())
            return {0xE287};
        return {0xE285, 0xE286};
    }
    return {};
}

Codes convU(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
    case L::INITIAL:
        return {0xE2A2};
    case L::MEDIAL: {
        // A medial letter has index 1 or more, so the tooth appears just for a u in second place
        // after a consonant: 0xE2A9 in "dun", 0xE291 in "adun".
        const bool tooth = c.needToothU(c.index);
        if (tooth)
            return {char16_t(roundG(c) ? 0xE2AA : 0xE2A9)};
        return {char16_t(roundG(c) ? 0xE292 : 0xE291)};
    }
    case L::FINAL:
        // Both branches offer two spellings, and the first one listed goes to the leading
        // candidate.
        if (roundG(c))
            return {0xE2A7, 0xE2A5};
        return {0xE2A3, 0xE2A4};
    }
    return {};
}

Codes convEE(const Context &c)
{
    return fixed(c, 0xE2AD, 0xE2AE, 0xE2B0, 0xE2AF);
}

Codes convN(const Context &c)
{
    if (c.location() != L::MEDIAL)
        return fixed(c, 0xE2B3, 0xE2B1, 0, 0xE2B5);
    // The separated form is tested first because the letter that follows is then a or e, which
    // would otherwise lead to 0xE2B7.
    if (c.canUserMvs())
        return {0xE2B6};
    if (nextConsonant(c) || isAny(c.next, u"AOU"))
        return {0xE2B8};
    return {0xE2B7};
}

Codes convNg(const Context &c)
{
    return fixed(c, 0xE2BC, 0xE2BC, 0xE2BC, 0xE2BB);
}

// b, p, f, k and K differ only in their code points: a rounded form before o or u.
Codes bowed(const Context &c, char16_t isolate, char16_t initialRound, char16_t medial, char16_t medialRound,
            char16_t final)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {isolate};
    case L::INITIAL:
        // Before other letters the initial form is the isolate one: "bo" starts with 0xE2C2 and
        // "ba" with 0xE2C1.
        return {nextRound(c) ? initialRound : isolate};
    case L::MEDIAL:
        return {nextRound(c) ? medialRound : medial};
    case L::FINAL:
        return {final};
    }
    return {};
}

Codes convB(const Context &c)
{
    return bowed(c, 0xE2C1, 0xE2C2, 0xE2C5, 0xE2C6, 0xE2C3);
}
Codes convP(const Context &c)
{
    return bowed(c, 0xE2C8, 0xE2C9, 0xE2CB, 0xE2CC, 0xE2CA);
}
Codes convF(const Context &c)
{
    return bowed(c, 0xE32D, 0xE32E, 0xE330, 0xE331, 0xE32F);
}
Codes convK(const Context &c)
{
    return bowed(c, 0xE333, 0xE334, 0xE336, 0xE337, 0xE335);
}
Codes convKK(const Context &c)
{
    return bowed(c, 0xE339, 0xE33A, 0xE33C, 0xE33D, 0xE33B);
}

Codes convH(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {0xE2D2};
    case L::INITIAL:
        // Three groups of following letters are told apart: a and o, then u, then the rest, which
        // includes e, i and consonants.
        if (nextBack(c))
            return {0xE2CE};
        return {char16_t(nextFront(c) ? 0xE2D4 : 0xE2D0)};
    case L::MEDIAL:
        if (nextBack(c))
            return {0xE2D8};
        return {char16_t(nextFront(c) ? 0xE2DD : 0xE2DA)};
    case L::FINAL:
        return {0xE2D6};
    }
    return {};
}

Codes convG(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {0xE2E4};
    case L::INITIAL:
        if (nextBack(c))
            return {0xE2E1};
        return {char16_t(nextFront(c) ? 0xE2E6 : 0xE2E3)};
    case L::MEDIAL:
        if (nextConsonant(c)) {
            const qsizetype k = c.index - 1;
            // A back vowel before g, or a male word as a whole, selects 0xE2EE unless a foreign
            // letter comes earlier. So "bagsi" and "igsa" get 0xE2EE, while "kagsi", with its k,
            // and "gegsi" get 0xE2EF.
            if ((backVowelUpTo(c, k) || c.isMaleWord()) && !c.findForeignLetterPrevious(k))
                return {0xE2EE};
            return {0xE2EF};
        }
        // In "aga" the g stands right before the closing a and becomes 0xE2E9, which in turn gives
        // that a its separated form.
        if (nextBack(c))
            return {char16_t(c.canUserMvs() ? 0xE2E9 : 0xE2EA)};
        return {char16_t(nextFront(c) ? 0xE2ED : 0xE2EB)};
    case L::FINAL: {
        const qsizetype k = c.index - 1;
        // Nothing follows a final g, so the letters before it decide: "bag" ends in 0xE2E7 and
        // "beg" in 0xE2E8.
        if (backVowelUpTo(c, k) && !c.findForeignLetterPrevious(k))
            return {0xE2E7};
        return {0xE2E8};
    }
    }
    return {};
}

Codes convM(const Context &c)
{
    if (c.location() != L::MEDIAL)
        return fixed(c, 0xE2F2, 0xE2F1, 0, 0xE2F3);
    // The joined form comes first and the separated one is the alternative. "ama" therefore gives
    // one spelling with 0xE2F4 and 0xE268, and another with 0xE2F3 and 0xE26A.
    Codes codes{char16_t(roundN(c) ? 0xE2F6 : 0xE2F4)};
    if (c.canUserMvs())
        codes.append(0xE2F3);
    return codes;
}

Codes convL(const Context &c)
{
    if (c.location() != L::MEDIAL)
        return fixed(c, 0xE2F8, 0xE2F7, 0, 0xE2F9);
    // Unlike m, the separated form leads here, so for "ala" the first spelling has 0xE2F9 and the
    // joined 0xE2FA opens the second.
    Codes codes;
    if (c.canUserMvs())
        codes.append(0xE2F9);
    codes.append(roundN(c) ? 0xE2FC : 0xE2FA);
    return codes;
}

Codes convS(const Context &c)
{
    return fixed(c, 0xE2FE, 0xE2FD, 0xE301, 0xE2FF);
}
Codes convX(const Context &c)
{
    return fixed(c, 0xE304, 0xE303, 0xE306, 0xE305);
}

Codes convT(const Context &c)
{
    // Both medial forms are offered whatever the neighbours are, so each medial t can double the
    // candidates up to the caller's limit.
    if (c.location() == L::MEDIAL)
        return {0xE30B, 0xE30C};
    return fixed(c, 0xE309, 0xE308, 0, 0xE30A);
}

Codes convD(const Context &c)
{
    switch (c.location()) {
    case L::ISOLATE:
        return {0xE310};
    case L::INITIAL:
        // The second initial spelling reuses the isolate form.
        return {0xE30E, 0xE310};
    case L::MEDIAL:
        return {char16_t(nextConsonant(c) ? 0xE314 : 0xE313)};
    case L::FINAL:
        return {0xE311, 0xE312};
    }
    return {};
}

Codes convQ(const Context &c)
{
    return fixed(c, 0xE315, 0xE315, 0xE317, 0xE316);
}
Codes convJ(const Context &c)
{
    return fixed(c, 0xE318, 0xE319, 0xE31D, 0xE31B);
}

// Medial y, r and w may also take the form written before a separated final vowel.
Codes withSeparated(const Context &c, Codes codes, char16_t separated, bool separatedFirst)
{
    if (!c.canUserMvs())
        return codes;
    // Being first makes the separated form part of the leading candidate; y asks for this, while r
    // and w keep their joined form in front.
    if (separatedFirst)
        codes.insert(codes.cbegin(), separated);
    else
        codes.append(separated);
    return codes;
}

Codes convY(const Context &c)
{
    if (c.location() == L::MEDIAL)
        return withSeparated(c, {0xE320}, 0xE31F, true);
    // Final y has the same code as final j.
    return fixed(c, 0xE31E, 0xE31E, 0, 0xE31B);
}

Codes convR(const Context &c)
{
    // The separated form of r is also its final form, 0xE325, which separatedBefore() recognises
    // when the closing vowel is converted.
    if (c.location() == L::MEDIAL)
        return withSeparated(c, {0xE327}, 0xE325, false);
    return fixed(c, 0xE322, 0xE323, 0, 0xE325);
}

Codes convW(const Context &c)
{
    if (c.location() == L::MEDIAL)
        return withSeparated(c, {0xE32C}, 0xE32B, false);
    return fixed(c, 0xE329, 0xE329, 0, 0xE32A);
}

Codes convC(const Context &c)
{
    return fixed(c, 0xE33F, 0xE33F, 0xE341, 0xE340);
}
Codes convZ(const Context &c)
{
    return fixed(c, 0xE342, 0xE342, 0xE344, 0xE343);
}
Codes convHH(const Context &c)
{
    return fixed(c, 0xE345, 0xE345, 0xE347, 0xE346);
}
Codes convRR(const Context &c)
{
    return fixed(c, 0xE348, 0xE348, 0xE349, 0xE34A);
}

Codes convLL(const Context &c)
{
    // Isolate and initial share one code, and only the later positions depend on the letter
    // before.
    if (c.location() == L::MEDIAL || c.location() == L::FINAL)
        return {char16_t(roundN(c) ? 0xE34D : 0xE34C)};
    return {0xE34B};
}

Codes convZZ(const Context &c)
{
    return fixed(c, 0xE34E, 0xE34E, 0xE34E, 0xE34E);
}
Codes convCC(const Context &c)
{
    return fixed(c, 0xE34F, 0xE34F, 0xE34F, 0xE34F);
}

Codes convUpperA(const Context &c)
{
    // The medial position alone differs from a plain a; the others are left to convA().
    if (c.location() == L::MEDIAL)
        return {0xE26E};
    return convA(c);
}

Codes convUpperO(const Context &c)
{
    // At the start of a word this takes the code that a plain o has in the middle.
    if (c.location() == L::INITIAL)
        return {0xE289};
    if (c.location() == L::MEDIAL)
        return {0xE288};
    return convO(c);
}

Codes convUpperU(const Context &c)
{
    // A toothed form is offered at every medial position, not just the second letter as in
    // convU(), and 0xE2A8 is added as an alternative.
    if (c.location() == L::MEDIAL)
        return {char16_t(roundG(c) ? 0xE2AA : 0xE2A9), 0xE2A8};
    return convU(c);
}

QList<std::pair<QChar, Converter>> buildConverters()
{
    // The order of the entries is visible through converters(), so it has to stay as it is;
    // converterFor() does not depend on it, since no letter appears twice.
    QList<std::pair<QChar, Converter>> list{
        {u'a', convA},  {u'e', convE},  {u'i', convI},  {u'o', convO},  {u'u', convU},  {u'E', convEE}, {u'n', convN},
        {u'N', convNg}, {u'b', convB},  {u'p', convP},  {u'h', convH},  {u'g', convG},  {u'm', convM},  {u'l', convL},
        {u's', convS},  {u'x', convX},  {u't', convT},  {u'd', convD},  {u'q', convQ},  {u'j', convJ},  {u'y', convY},
        {u'r', convR},  {u'w', convW},  {u'f', convF},  {u'k', convK},  {u'K', convKK}, {u'c', convC},  {u'z', convZ},
        {u'H', convHH}, {u'R', convRR}, {u'L', convLL}, {u'Z', convZZ}, {u'C', convCC},
    };
    // The vowel variants are kept apart as the uncommon letters and join the table last.
    const std::pair<QChar, Converter> uncommonChars[] = {
        {u'A', convUpperA},
        {u'O', convUpperO},
        {u'U', convUpperU},
    };
    for (const auto &entry : uncommonChars)
        list.append(entry);
    return list;
}

} // namespace

const QList<std::pair<QChar, Converter>> &converters()
{
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const QList<std::pair<QChar, Converter>> table = buildConverters();
    return table;
}

Converter converterFor(QChar letter)
{
    static const std::array<Converter, 128> byLetter = [] {
        // The braces set every slot to null, which is what marks a letter without a converter.
        // Keys index the array directly, so each key in the table must be below 128.
        std::array<Converter, 128> array{};
        for (const auto &[key, converter] : converters())
            array[key.unicode()] = converter;
        return array;
    }();
    const char16_t code = letter.unicode();
    // The code is unsigned, so the upper bound is the one check needed. Input outside ASCII, such
    // as Mongolian text, gives null.
    return code < byLetter.size() ? byLetter[code] : nullptr;
}

} // namespace ime
