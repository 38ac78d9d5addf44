#pragma once

#include <QString>
#include <QStringView>

// Spells a Mongolian word of letter glyphs back in the input method's Latin keys, so that
// words found only in texts can still be completed from what the user types.
class LatinSpelling
{
public:
    // Empty when the word holds anything but letter glyphs.
    static QString of(QStringView word);
};
