#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

// A QR code's modules, row by row; true is dark.
struct QrMatrix
{
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// Draws the QR code of a text, crisp at any size: every module is a whole number of device
// pixels, the code centred with the rest as quiet zone. A text too long for a code draws
// nothing and reports valid = false.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(QrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY textChanged)
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)
public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool valid() const { return m_matrix.has_value(); }
    int modules() const { return m_matrix ? m_matrix->size : 0; }

    // The code of the text's UTF-8 bytes exactly as given, or none when it cannot hold them.
    static std::optional<QrMatrix> encode(const QString &text);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    std::optional<QrMatrix> m_matrix;
};
