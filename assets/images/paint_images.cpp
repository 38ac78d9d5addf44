// Paints the program's own pictures: the logo and the two load-state pictures.
// Build and run from this folder:
//   g++ -std=c++20 -fPIC paint_images.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/paint_images
//   QT_QPA_PLATFORM=offscreen /tmp/paint_images .
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor teal(0x00, 0xA6, 0xA3);
const QColor grey(0xB0, 0xB8, 0xBC);
const QColor lightGrey(0xE4, 0xE9, 0xEB);
const QColor red(0xFF, 0x52, 0x52);

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A teal tile with three vertical strokes of rising height: sound drawn the way the
// script runs, top to bottom.
QImage logo()
{
    QImage image = canvas(80, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    p.drawRoundedRect(QRectF(0, 0, 80, 80), 16, 16);
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 34), QPointF(24, 52));
    p.drawLine(QPointF(40, 20), QPointF(40, 60));
    p.drawLine(QPointF(56, 28), QPointF(56, 56));
    return image;
}

// An open, empty box.
QImage empty()
{
    QImage image = canvas(200, 150);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(lightGrey);
    p.drawEllipse(QRectF(30, 118, 140, 18));
    QPen pen(grey, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(50, 60), QPointF(150, 60), QPointF(150, 120), QPointF(50, 120)}));
    p.drawPolygon(QPolygonF({QPointF(50, 60), QPointF(30, 40), QPointF(80, 40), QPointF(100, 60)}));
    p.drawPolygon(QPolygonF({QPointF(150, 60), QPointF(170, 40), QPointF(120, 40), QPointF(100, 60)}));
    p.setPen(QPen(lightGrey, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(85, 20), QPointF(80, 8));
    p.drawLine(QPointF(100, 18), QPointF(100, 4));
    p.drawLine(QPointF(115, 20), QPointF(120, 8));
    return image;
}

// A cloud cut by a red cross: nothing came back.
QImage failed()
{
    QImage image = canvas(200, 150);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(lightGrey);
    p.drawEllipse(QRectF(30, 118, 140, 18));
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(45, 55, 50, 50));
    cloud.addEllipse(QRectF(75, 30, 65, 65));
    cloud.addEllipse(QRectF(115, 55, 45, 45));
    cloud.addRoundedRect(QRectF(65, 75, 80, 30), 10, 10);
    p.setPen(QPen(grey, 4));
    p.setBrush(Qt::white);
    p.drawPath(cloud.simplified());
    p.setPen(QPen(red, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(90, 58), QPointF(116, 84));
    p.drawLine(QPointF(116, 58), QPointF(90, 84));
    return image;
}
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const bool ok = logo().save(out.filePath(QStringLiteral("logo.png")))
        && empty().save(out.filePath(QStringLiteral("empty.png")))
        && failed().save(out.filePath(QStringLiteral("failed.png")));
    return ok ? 0 : 1;
}
