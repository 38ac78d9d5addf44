#pragma once

#include <QString>

// Menksoft presentation code points (U+E234..U+E34F, one code point per glyph form) to
// standard Unicode Mongolian, for text that leaves the program.
class MenksoftConverter
{
public:
    // Letters become the plain letter, with a variation selector or the vowel separator
    // where the glyph is a form that context alone does not give. A suffix or particle
    // written apart from its word gets U+202F in front of it, in place of a plain space.
    // Everything that is not Menksoft passes through unchanged.
    static QString toUnicode(const QString &menksoft);

    static bool isMenksoft(QChar c) { return c.unicode() >= First && c.unicode() <= Last; }
    static bool isMenksoftLetter(QChar c) { return c.unicode() >= FirstLetter && c.unicode() <= Last; }

    static constexpr char16_t First = 0xE234;
    static constexpr char16_t FirstLetter = 0xE264;
    static constexpr char16_t Last = 0xE34F;

private:
    enum Flag : quint8 {
        SuffixInitial = 1, // glyph only used at the start of a detached suffix
        AltAfterLetter = 2, // after a letter the glyph needs `alt`
        AltBeforeLetter = 4, // before a letter the glyph needs `alt`
    };
    struct Entry
    {
        char32_t seq[2];
        quint8 length;
        quint8 flags;
        char32_t alt[2];
        quint8 altLength;
    };
    static const Entry table[Last - First + 1];
};
