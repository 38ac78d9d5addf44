#pragma once

#include <QImage>
#include <QSize>

// Pictures for covers, portraits, banners and avatars: shapes only, so no font is needed
// and the program runs without a display.
class CoverPainter
{
public:
    enum class Style { Album, Singer, Banner, Avatar, Plain };

    static QImage paint(int seed, QSize size, Style style);
};
