#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace ime {

// Shape codes of the letter glyphs: spellings that draw the same picture get the same key.
class ShapeUtil
{
public:
    static constexpr char16_t firstLetter = 0xE264;
    static constexpr char16_t lastLetter = 0xE34F;

    // The character itself when it is not a letter glyph.
    static QString getCharShape(QChar ch);
    static QString getShape(QStringView word);

    // The table entry, or null outside the letter range.
    static const char *codeOf(char16_t ch);
};

} // namespace ime
