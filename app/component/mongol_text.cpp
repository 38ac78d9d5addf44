#include "component/mongol_text.h"

#include "menksoft/menksoft_converter.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QQmlContext>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>
#include <cmath>

namespace {
constexpr qreal unlimited = 1e6;
const QChar ellipsis(0x2026);

// Latin letters, digits and the ellipsis in a Mongolian text are drawn by the program's own
// Latin font rather than by whatever the system falls back to.
QFont withLatinFallback(QFont font)
{
    const QString latin = QStringLiteral("Varuno Sans");
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    if (!families.contains(latin))
        families << latin;
    font.setFamilies(families);
    return font;
}
}

MongolText::MongolText(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    m_font.setFamily(QStringLiteral("OnonSans"));
    m_font.setPixelSize(14);
    m_font = withLatinFallback(m_font);
    setAntialiasing(true);
    relayout();
}

MongolText::~MongolText() = default;

void MongolText::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    relayout();
    updateAccessibleName();
    Q_EMIT textChanged();
}

void MongolText::setRuns(const QVariantList &runs)
{
    if (m_runs == runs)
        return;
    m_runs = runs;
    m_parsedRuns.clear();
    int pos = 0;
    for (const QVariant &v : runs) {
        const QVariantMap m = v.toMap();
        Run r;
        r.start = pos;
        r.length = int(m.value(QStringLiteral("text")).toString().size());
        r.color = m.contains(QStringLiteral("color")) ? m.value(QStringLiteral("color")).value<QColor>() : QColor();
        r.action = m.value(QStringLiteral("link")).toString();
        pos += r.length;
        m_parsedRuns.push_back(r);
    }
    updateLinkAcceptance();
    relayout();
    updateAccessibleName();
    Q_EMIT runsChanged();
}

// Screen readers read standard Unicode, not the presentation code points the text is kept
// in. The name lives on QML's own Accessible attachment, reached through the names the
// file that made this item imports, so the item joins the accessible tree as any text does.
void MongolText::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    QQmlContext *context = qmlContext(this);
    if (!context)
        return;
    QQmlProperty name(this, QStringLiteral("Accessible.name"), context);
    if (!name.isValid() || !name.read().toString().isEmpty())
        return;
    QQmlProperty role(this, QStringLiteral("Accessible.role"), context);
    if (role.read().toInt() == QAccessible::NoRole)
        role.write(int(QAccessible::StaticText));
    m_accessibleName = name;
    updateAccessibleName();
}

void MongolText::updateAccessibleName()
{
    if (m_accessibleName.isValid())
        m_accessibleName.write(MenksoftConverter::toUnicode(fullText()));
}

void MongolText::setFont(const QFont &value)
{
    const QFont font = withLatinFallback(value);
    if (m_font == font)
        return;
    m_font = font;
    relayout();
    Q_EMIT fontChanged();
}

void MongolText::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void MongolText::setMaxLines(int lines)
{
    if (m_maxLines == lines)
        return;
    m_maxLines = lines;
    relayout();
    Q_EMIT maxLinesChanged();
}

void MongolText::setElide(bool elide)
{
    if (m_elide == elide)
        return;
    m_elide = elide;
    relayout();
    Q_EMIT elideChanged();
}

void MongolText::setLineSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_lineSpacing, spacing))
        return;
    m_lineSpacing = spacing;
    relayout();
    Q_EMIT lineSpacingChanged();
}

QString MongolText::fullText() const
{
    if (m_runs.isEmpty())
        return m_text;
    QString out;
    for (const QVariant &v : m_runs)
        out += v.toMap().value(QStringLiteral("text")).toString();
    return out;
}

void MongolText::updateLinkAcceptance()
{
    bool anyLink = false;
    for (const Run &r : m_parsedRuns)
        anyLink = anyLink || !r.action.isEmpty();
    setAcceptedMouseButtons(anyLink ? Qt::LeftButton : Qt::NoButton);
}

void MongolText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (!qFuzzyCompare(newGeometry.height(), oldGeometry.height()))
        relayout();
}

void MongolText::relayout()
{
    m_layouts.clear();
    m_columns.clear();
    m_truncated = false;

    QString all = fullText();
    // A column shows a few hundred characters at most: a pathological text from the server is
    // cut before it is measured, so it costs no more than a normal one.
    bool cut = false;
    if (m_maxLines > 0 && all.size() > qsizetype(m_maxLines) * maxCharsPerColumn) {
        qsizetype keep = qsizetype(m_maxLines) * maxCharsPerColumn;
        if (all.at(keep - 1).isHighSurrogate())
            --keep;
        all.truncate(keep);
        cut = true;
    }
    const QStringList paragraphs = all.split(QLatin1Char('\n'));
    QFontMetricsF fm(m_font);
    const qreal thickness = fm.height();

    qreal natural = 0;
    for (const QString &para : paragraphs)
        natural = std::max(natural, std::ceil(fm.horizontalAdvance(para)));
    // The item's height is the length a line may take; without one, lines never wrap. A
    // height that holds the longest line is no limit: laid out at exactly that length, the
    // line breaker's own rounding would otherwise wrap and cut the last word.
    const qreal lineLength = heightValid() && height() > 0 && height() < natural ? height() : unlimited;
    // Announced only once this layout is complete: a height bound to it relays out again,
    // and doing that in the middle of this pass would leave it half made.
    const bool naturalChanged = !qFuzzyCompare(natural + 1, m_naturalHeight + 1);
    m_naturalHeight = natural;

    qreal x = 0;
    qreal longest = 0;
    int offset = 0;
    bool full = false;
    for (const QString &para : paragraphs) {
        if (full) {
            m_truncated = true;
            break;
        }
        auto layout = std::make_unique<QTextLayout>(para, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        if (!m_parsedRuns.empty()) {
            QList<QTextLayout::FormatRange> formats;
            for (const Run &r : m_parsedRuns) {
                const int s = std::max(r.start, offset);
                const int e = std::min(r.start + r.length, offset + int(para.size()));
                if (e <= s || !r.color.isValid())
                    continue;
                QTextLayout::FormatRange f;
                f.start = s - offset;
                f.length = e - s;
                f.format.setForeground(r.color);
                formats << f;
            }
            layout->setFormats(formats);
        }
        layout->beginLayout();
        int index = 0;
        while (true) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineLength);
            line.setPosition(QPointF(0, 0));
            if (m_maxLines > 0 && int(m_columns.size()) >= m_maxLines) {
                m_truncated = true;
                full = true;
                break;
            }
            longest = std::max(longest, line.naturalTextWidth());
            m_columns.push_back({layout.get(), index++, x, thickness, offset});
            x += thickness + m_lineSpacing;
        }
        layout->endLayout();
        m_layouts.push_back(std::move(layout));
        offset += int(para.size()) + 1;
        if (m_maxLines > 0 && int(m_columns.size()) >= m_maxLines)
            full = true;
    }
    if (!m_columns.empty())
        x -= m_lineSpacing;
    m_truncated = m_truncated || cut;

    // The last shown column ends in an ellipsis when text was cut off.
    if (m_truncated && m_elide && !m_columns.empty()) {
        Column &last = m_columns.back();
        const QTextLine line = last.layout->lineAt(last.line);
        QString kept = last.layout->text().mid(line.textStart(), line.textLength());
        while (!kept.isEmpty() && fm.horizontalAdvance(kept + ellipsis) > lineLength)
            kept.chop(1);
        auto layout = std::make_unique<QTextLayout>(kept.trimmed() + ellipsis, m_font);
        layout->beginLayout();
        QTextLine l = layout->createLine();
        l.setLineWidth(unlimited);
        l.setPosition(QPointF(0, 0));
        layout->endLayout();
        last.layout = layout.get();
        last.line = 0;
        last.start += line.textStart();
        m_layouts.push_back(std::move(layout));
    }

    setImplicitWidth(std::ceil(x));
    setImplicitHeight(std::ceil(lineLength < unlimited ? std::min(longest, lineLength) : longest));
    update();
    Q_EMIT layoutChanged();
    if (naturalChanged)
        Q_EMIT naturalHeightChanged();
}

void MongolText::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setPen(m_color);
    for (const Column &c : m_columns) {
        const QTextLine line = c.layout->lineAt(c.line);
        painter->save();
        // Clockwise quarter turn: the line's top faces right, its start is at the top.
        painter->translate(c.x + c.width, 0);
        painter->rotate(90);
        // Lines keep their own y inside the layout; draw each at the origin.
        line.draw(painter, QPointF(0, -line.y()));
        painter->restore();
    }
}

QString MongolText::linkAt(qreal x, qreal y) const
{
    for (const Column &c : m_columns) {
        if (x < c.x || x >= c.x + c.width)
            continue;
        const QTextLine line = c.layout->lineAt(c.line);
        if (y < 0 || y > line.naturalTextWidth())
            return {};
        const int pos = c.start + line.xToCursor(y);
        for (const Run &r : m_parsedRuns) {
            if (pos >= r.start && pos < r.start + r.length)
                return r.action;
        }
        return {};
    }
    return {};
}

void MongolText::mousePressEvent(QMouseEvent *event)
{
    m_pressedLink = linkAt(event->position().x(), event->position().y());
    event->setAccepted(!m_pressedLink.isEmpty());
}

void MongolText::mouseReleaseEvent(QMouseEvent *event)
{
    const QString link = linkAt(event->position().x(), event->position().y());
    if (!link.isEmpty() && link == m_pressedLink)
        Q_EMIT linkActivated(link);
    m_pressedLink.clear();
    event->accept();
}
