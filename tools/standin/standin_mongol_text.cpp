#include "standin/standin_mongol_text.h"

#include "ime_input/char_convertor.h"
#include "ime_input/shape_util.h"

#include <QStringList>

namespace {

constexpr char16_t suffixSpace = 0xE263;

struct LetterKey
{
    char16_t code;
    const char *key;
};

// Word-initial and isolated glyphs of each letter, with the key the service files singers
// under. The four rounded vowels have keys of their own (u: c, o: v, oe: o, ue: u), and
// ts shares z's key, as the letter board sends them.
constexpr LetterKey initialKeys[] = {
    {0xE264, "a"}, {0xE265, "a"}, {0xE266, "a"}, {0xE267, "a"}, {0xE270, "e"}, {0xE271, "e"}, {0xE272, "e"},
    {0xE279, "i"}, {0xE27A, "i"}, {0xE280, "i"}, {0xE282, "i"}, {0xE283, "v"}, {0xE284, "v"}, {0xE28B, "c"},
    {0xE28C, "c"}, {0xE293, "o"}, {0xE294, "o"}, {0xE295, "o"}, {0xE2A0, "u"}, {0xE2A1, "u"}, {0xE2A2, "u"},
    {0xE2AD, "e"}, {0xE2AE, "e"}, {0xE2B1, "n"}, {0xE2B2, "n"}, {0xE2B3, "n"}, {0xE2B4, "n"}, {0xE2C1, "b"},
    {0xE2C2, "b"}, {0xE2C8, "p"}, {0xE2C9, "p"}, {0xE2CE, "h"}, {0xE2D0, "h"}, {0xE2D1, "h"}, {0xE2D2, "h"},
    {0xE2D4, "h"}, {0xE2D5, "h"}, {0xE2CF, "g"}, {0xE2D3, "g"}, {0xE2E1, "g"}, {0xE2E2, "g"}, {0xE2E3, "g"},
    {0xE2E4, "g"}, {0xE2E5, "g"}, {0xE2E6, "g"}, {0xE2F1, "m"}, {0xE2F2, "m"}, {0xE2F7, "l"}, {0xE2F8, "l"},
    {0xE2FD, "s"}, {0xE2FE, "s"}, {0xE303, "x"}, {0xE304, "x"}, {0xE308, "t"}, {0xE309, "t"}, {0xE30E, "d"},
    {0xE30F, "d"}, {0xE310, "d"}, {0xE315, "q"}, {0xE318, "j"}, {0xE319, "j"}, {0xE31A, "j"}, {0xE31E, "y"},
    {0xE321, "y"}, {0xE322, "r"}, {0xE323, "r"}, {0xE324, "r"}, {0xE329, "w"}, {0xE32D, "f"}, {0xE32E, "f"},
    {0xE333, "k"}, {0xE334, "k"}, {0xE339, "k"}, {0xE33A, "k"}, {0xE33F, "z"}, {0xE342, "z"},
};

} // namespace

QString StandinMongolText::fromLatin(const QString &latin)
{
    QString text;
    for (const QString &word : latin.split(u' ', Qt::SkipEmptyParts)) {
        const bool suffix = word.startsWith(u'-');
        const QStringList candidates = ime::algorithmSuggestion(suffix ? word.mid(1) : word);
        const QString converted = candidates.isEmpty() ? QString() : candidates.first();
        if (converted.isEmpty())
            continue;
        if (!text.isEmpty())
            text.append(suffix ? QChar(suffixSpace) : QChar(u' '));
        text.append(converted);
    }
    return text;
}

QString StandinMongolText::letterKey(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    const char16_t first = trimmed.front().unicode();
    for (const LetterKey &entry : initialKeys) {
        if (entry.code == first)
            return QString::fromLatin1(entry.key);
    }
    return {};
}

QString StandinMongolText::matchForm(QStringView text)
{
    // Shape codes have different lengths; the bars keep one glyph's code from running into
    // the next, so a substring test cannot match across glyph boundaries.
    QString form(u'|');
    for (QChar c : text) {
        form.append(ime::ShapeUtil::getCharShape(c));
        form.append(u'|');
    }
    return form;
}
