/*
 * Maps letter glyphs to short shape codes through a fixed table and joins the codes of a word into
 * one key. Both public conversions go through codeOf, whose null result tells them to keep a
 * character as it is.
 */
#include "ime_input/shape_util.h"

#include <array>

namespace ime {

namespace {

// One entry per code point from U+E264 to U+E34F; rows start at each multiple of 16.
constexpr std::array<const char *, 236> shapeCodes{
    "12", "13", "10", "1",  "2",  "3",   "3",  "03", "0", "0",  "00", "0",   "13", "1",  "10", "2", "3",  "03",  "0",
    "0",  "0",  "17", "14", "7",  "*",   "04", "4",  "4", "4",  "44", "7",   "15", "15", "6",  "5", "5",  "05",  "5",
    "5",  "15", "15", "6",  "5",  "5",   "05", "5",  "5", "18", "16", "154", "6",  "8",  "8",  "5", "5",  "054", "54",
    "54", "5",  "5",  "18", "16", "154", "6",  "8",  "8", "5",  "5",  "054", "54", "54", "5",  "5", "1c", "1b",  "c",
    "b",  "a",  "1",  "a",  "1",  "2",   "+",  "9",  "0", "9",  "0",  "043", "0i", "0i", "0i", "9", "0",  "d",   "d",
    "e",  "53", "d",  "d",  "d",  "f",   "f",  "l",  "f", "f",  "f",  "g",   "h",  "i",  "^",  "g", "h",  "i",   "^",
    "j",  "k",  "00", "99", "i",  "^",   "00", "i",  "^", "i",  "^",  "h",   "g",  "i",  "h",  "g", "i",  "j",   "43",
    "k",  "99", "i",  "99", "i",  "00",  "i",  "i",  "m", "m",  "%",  "n",   "n",  "n",  "o",  "o", "&",  "p",   "p",
    "p",  "q",  "q",  "q",  "2",  "q",   "q",  "s",  "s", "s",  "s",  "s",   "r",  "r",  "r",  "u", "r",  "r",   "r",
    "r",  "u",  "52", "u",  "u",  "50",  "v",  "v",  "v", "4",  "4",  "4",   "w",  "7",  "w",  "y", "7",  "y",   "4",
    "t",  "t",  "t",  "z",  "t",  "t",   "t",  "b",  "c", "6",  "b",  "!",   "!",  "$",  "!",  "!", "!",  "z",   "z",
    "z",  "z",  "z",  "z",  "z",  "z",   "?",  "z",  "z", "z",  "x",  "x",   "x",  "x",  "x",  "x", "1@", "@",   "@",
    "#",  "#",  "#",  "o@", "p@", "p@",  "@",  "55",
};

} // namespace

// The range check guards the table index: U+E264 gives 0 and U+E34F gives 235, the last of the 236
// entries.
const char *ShapeUtil::codeOf(char16_t ch)
{
    if (ch < firstLetter || ch > lastLetter)
        return nullptr;
    return shapeCodes[ch - firstLetter];
}

QString ShapeUtil::getCharShape(QChar ch)
{
    if (const char *code = codeOf(ch.unicode()))
        return QString::fromLatin1(code);
    return QString(ch);
}

// Codes vary in length and are joined without a separator, so words of different lengths can share
// a key: U+E267 U+E26C gives "1" and "0", the same "10" as U+E266 alone. A key therefore cannot be
// split back into letters.
QString ShapeUtil::getShape(QStringView word)
{
    QString key;
    // Two characters per letter is only an estimate; longer codes such as "154" can still make the
    // string grow.
    key.reserve(word.size() * 2);
    for (QChar ch : word) {
        if (const char *code = codeOf(ch.unicode()))
            key.append(QLatin1String(code));
        else
            key.append(ch);
    }
    return key;
}

} // namespace ime
