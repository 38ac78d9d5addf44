/*
 * Encodes a text as a QR code and paints it as black squares on white. Setting the text builds the
 * module matrix once and schedules a repaint; painting only reads that matrix, so a resize does
 * not encode again. With no matrix, as after an empty text, nothing is painted.
 */
#include "component/qr_code_item.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>
#include <memory>
#include <qrencode.h>

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_matrix = encode(text);
    Q_EMIT textChanged();
    update();
}

std::optional<QrMatrix> QrCodeItem::encode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // Data mode: the bytes are encoded as they are, whatever characters they hold.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    // libqrencode keeps one byte per module and marks a dark one in its lowest bit; the other bits
    // are masked off.
    for (std::size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

void QrCodeItem::paint(QPainter *painter)
{
    if (!m_matrix || m_matrix->size == 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Sizes in device pixels, so each module covers whole pixels.
    const int side = int(std::floor(std::min(width(), height()) * ratio));
    const int quiet = 2;
    // Integer division keeps modules whole: 21 modules and a side of 110 give 110 / 25 = 4 pixels
    // each, 84 drawn, and the rest becomes margin around the centred code.
    const int module = side / (m_matrix->size + 2 * quiet);
    if (module < 1)
        return;
    const int drawn = module * m_matrix->size;
    const qreal originX = std::floor((width() * ratio - drawn) / 2);
    const qreal originY = std::floor((height() * ratio - drawn) / 2);
    painter->save();
    // Undoes the window's scaling, so the coordinates below count device pixels.
    painter->scale(1 / ratio, 1 / ratio);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRectF(0, 0, width() * ratio, height() * ratio), Qt::white);
    for (int y = 0; y < m_matrix->size; ++y) {
        for (int x = 0; x < m_matrix->size; ++x) {
            if (m_matrix->at(x, y))
                painter->fillRect(QRectF(originX + x * module, originY + y * module, module, module), Qt::black);
        }
    }
    painter->restore();
}
