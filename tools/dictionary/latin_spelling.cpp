#include "dictionary/latin_spelling.h"

namespace {

struct Range
{
    char16_t last;
    const char *keys;
};

// Nominal letter of each glyph range; the glyphs of o and u share their shapes, and the
// u glyphs E291/E292 are typed with o in back-vowel words (decided below).
constexpr Range ranges[] = {
    {0xE263, nullptr}, {0xE26F, "a"}, {0xE278, "e"}, {0xE282, "i"},  {0xE290, "o"}, {0xE292, "?"},
    {0xE2AC, "u"},     {0xE2B0, "E"}, {0xE2BA, "n"}, {0xE2BE, "ng"}, {0xE2C0, "n"}, {0xE2C7, "b"},
    {0xE2CD, "p"},     {0xE2E0, "h"}, {0xE2F0, "g"}, {0xE2F6, "m"},  {0xE2FC, "l"}, {0xE302, "s"},
    {0xE307, "x"},     {0xE30D, "t"}, {0xE314, "d"}, {0xE317, "q"},  {0xE31D, "j"}, {0xE321, "y"},
    {0xE328, "r"},     {0xE32C, "w"}, {0xE332, "f"}, {0xE338, "k"},  {0xE33E, "K"}, {0xE341, "c"},
    {0xE344, "z"},     {0xE347, "H"}, {0xE34A, "R"}, {0xE34D, "L"},  {0xE34E, "Z"}, {0xE34F, "C"},
};

const char *keysOf(char16_t code)
{
    // Dotted back-vowel forms inside the q block are g glyphs.
    if (code == 0xE2CF || code == 0xE2D3 || code == 0xE2D9)
        return "g";
    for (const Range &range : ranges) {
        if (code <= range.last)
            return range.keys;
    }
    return nullptr;
}

bool isBackWord(QStringView word)
{
    for (QChar c : word) {
        const char16_t code = c.unicode();
        if ((code >= 0xE264 && code <= 0xE26F) || (code >= 0xE283 && code <= 0xE290))
            return true;
    }
    return false;
}

} // namespace

QString LatinSpelling::of(QStringView word)
{
    QString latin;
    const bool back = isBackWord(word);
    for (QChar c : word) {
        const char *keys = keysOf(c.unicode());
        if (!keys)
            return {};
        if (keys[0] == '?')
            latin.append(back ? u'o' : u'u');
        else
            latin.append(QLatin1String(keys));
    }
    return latin;
}
