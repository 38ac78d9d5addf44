#pragma once

#include <QList>
#include <QString>

// Standard Unicode Mongolian to Menksoft presentation code points. The text is shaped with
// the program's own font (Noto's glyphs and rules), so each letter gets the written form
// that context gives it; the glyphs are then read back as the code points drawn that way.
// Everything that is not Mongolian passes through unchanged, as does a letter whose glyph
// has no Menksoft code point (logged once per letter).
class MenksoftShaper
{
public:
    static QString fromUnicode(const QString &text);
    // The glyphs that draw the text (letters drawn alike give the same ids): two texts that
    // give the same list look the same.
    static QList<uint> drawing(const QString &menksoft);
    // True when the text holds any letter of the Unicode Mongolian block.
    static bool hasUnicodeMongolian(const QString &text);
};
