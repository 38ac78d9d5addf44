#pragma once

#include <QColor>
#include <QFont>
#include <QQmlProperty>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QVariantList>
#include <memory>
#include <vector>

// Traditional Mongolian text drawn vertically: each line runs top to bottom, lines wrap at
// the item's height and stand side by side from left to right. A line break starts a new
// column. The rich form takes runs (text, colour, link) instead of one text.
class MongolText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariantList runs READ runs WRITE setRuns NOTIFY runsChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY maxLinesChanged)
    Q_PROPERTY(bool elide READ elide WRITE setElide NOTIFY elideChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY layoutChanged)
    // The length of the longest line when nothing wraps: lets a parent cap the height
    // without a binding loop through implicitHeight.
    Q_PROPERTY(qreal naturalHeight READ naturalHeight NOTIFY naturalHeightChanged)
public:
    // More characters than any column can show; longer texts are cut before layout.
    static constexpr int maxCharsPerColumn = 1024;
    explicit MongolText(QQuickItem *parent = nullptr);
    ~MongolText() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariantList runs() const { return m_runs; }
    void setRuns(const QVariantList &runs);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    bool elide() const { return m_elide; }
    void setElide(bool elide);
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    int lineCount() const { return int(m_columns.size()); }
    bool truncated() const { return m_truncated; }
    qreal naturalHeight() const { return m_naturalHeight; }

    // The link action of the run under a point, or an empty text.
    Q_INVOKABLE QString linkAt(qreal x, qreal y) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void runsChanged();
    void fontChanged();
    void colorChanged();
    void maxLinesChanged();
    void elideChanged();
    void lineSpacingChanged();
    void layoutChanged();
    void naturalHeightChanged();
    void linkActivated(const QString &action);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Column
    {
        QTextLayout *layout = nullptr; // the paragraph the line belongs to
        int line = 0; // index of the line in that layout
        qreal x = 0; // left edge of the column
        qreal width = 0; // its thickness
        int start = 0; // offset of the paragraph in the whole text
    };
    struct Run
    {
        int start = 0;
        int length = 0;
        QColor color;
        QString action;
    };
    QString fullText() const;
    void relayout();
    void updateLinkAcceptance();
    void updateAccessibleName();

    QString m_text;
    QVariantList m_runs;
    std::vector<Run> m_parsedRuns;
    QFont m_font;
    QColor m_color = Qt::black;
    int m_maxLines = 0;
    bool m_elide = true;
    qreal m_lineSpacing = 0;
    bool m_truncated = false;
    qreal m_naturalHeight = 0;
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::vector<Column> m_columns;
    QString m_pressedLink;
    // The item's accessible name, kept in Unicode Mongolian unless the page named it itself.
    QQmlProperty m_accessibleName;
};
