/*
 * Draws a picture from a seed, a size and a style, with no randomness, so equal arguments choose
 * equal colours and positions. The seed gives a hue for the background gradient, and the style
 * adds shapes placed by fractions of the width and height.
 */
#include "standin/cover_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QImage CoverPainter::paint(int seed, QSize size, Style style)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Seed 10 gives 470 % 360 = 110. 47 shares no factor with 360, so seeds 0 to 359 all get
    // different hues. A negative seed would give a negative hue, which is out of range.
    const int hue = (seed * 47) % 360;
    const QColor base = QColor::fromHsv(hue, 150, 200);
    const QColor deep = QColor::fromHsv((hue + 40) % 360, 200, 90);
    const qreal w = size.width();
    const qreal h = size.height();

    // Ignores the seed. A new QImage holds undefined pixels, so this fill, or the gradient below,
    // must cover all of it.
    if (style == Style::Plain) {
        image.fill(QColor(0xd8, 0xdc, 0xe0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xb0, 0xb6, 0xbc));
        painter.drawEllipse(QPointF(w / 2, h / 2), w / 6, w / 6);
        return image;
    }

    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0, base);
    background.setColorAt(1, deep);
    painter.fillRect(image.rect(), background);

    painter.setPen(Qt::NoPen);
    switch (style) {
    case Style::Album:
        // Rings like a record, off centre by the seed.
        for (int ring = 5; ring > 0; --ring) {
            // The largest ring comes first, or it would hide the smaller ones. The centre moves
            // between 0.3 and 0.7 of the width.
            painter.setBrush(QColor::fromHsv((hue + ring * 25) % 360, 120, 120 + ring * 20, 180));
            painter.drawEllipse(QPointF(w * (0.3 + (seed % 5) * 0.1), h * 0.6), w * ring * 0.09, w * ring * 0.09);
        }
        break;
    case Style::Singer:
    case Style::Avatar: {
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawEllipse(QPointF(w / 2, h * 0.38), w * 0.18, w * 0.18);
        QPainterPath shoulders;
        // The centre lies below the bottom edge, so only the top shows, from 1.02 - 0.42 = 0.6 of
        // the height.
        shoulders.addEllipse(QPointF(w / 2, h * 1.02), w * 0.36, h * 0.42);
        painter.drawPath(shoulders);
        break;
    }
    case Style::Banner:
        // Hills of the steppe under a sun.
        painter.setBrush(QColor(255, 240, 200, 220));
        painter.drawEllipse(QPointF(w * (0.2 + (seed % 4) * 0.2), h * 0.3), h * 0.15, h * 0.15);
        for (int hill = 0; hill < 3; ++hill) {
            painter.setBrush(QColor::fromHsv((hue + 120 + hill * 15) % 360, 140, 150 - hill * 30));
            painter.drawEllipse(QPointF(w * (0.2 + hill * 0.35), h * (1.05 + hill * 0.05)), w * 0.4, h * 0.45);
        }
        break;
    case Style::Plain:
        break;
    }
    return image;
}
