#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

namespace ime {

// The text controller of the wrapped field: how the input reads and edits it.
class TextController
{
public:
    virtual ~TextController() = default;
    virtual QString text() const = 0;
    // Where the selection started and where it ends now (equal for a caret, in either order);
    // negative when the field has no selection at all.
    virtual int selectionBase() const = 0;
    virtual int selectionExtent() const = 0;
    virtual void replace(int start, int end, const QString &with) = 0;
    virtual void setCaret(int position) = 0;
};

// One raw key event as the field would receive it.
struct KeyStroke
{
    int key = 0; // Qt::Key
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool down = true;
    bool autoRepeat = false;
};

// Where candidates come from; the default is the conversion engine with the shared dictionary.
struct Suggester
{
    std::function<QStringList(const QString &latin)> suggestion;
    std::function<QStringList(const QString &word)> nextSuggestion;
    static Suggester engine();
};

// Mongolian typing through Latin keys for one field: composes the Latin word, offers
// candidates page by page and commits the chosen one into the field.
class ImeInput
{
public:
    static constexpr int pageSize = 10;
    static constexpr qint64 doubleShiftMs = 300;
    static constexpr qreal candidateCellWidth = 30;
    static constexpr qreal boxMaxHeight = 200;

    // clock: milliseconds from any fixed origin, never going back; a steady clock when empty.
    explicit ImeInput(TextController &controller, Suggester suggester = Suggester::engine(),
                      std::function<qint64()> clock = {});

    // True when the event was consumed and must not reach the field.
    bool handleKey(const KeyStroke &stroke);
    void focusChanged(bool hasFocus);
    // Replaces the selection (or inserts at the caret) and leaves the caret after the text.
    void insertText(const QString &text);

    const QString &latinBuffer() const { return m_latinBuffer; }
    const QStringList &candidates() const { return m_candidates; }
    int page() const { return m_page; }
    int lastPage() const;
    bool imeOff() const { return m_imeOff; }
    qint64 lastShiftDown() const { return m_lastShiftDown; }
    bool candidateBoxShown() const { return m_candidateBoxShown; }
    bool hintBoxShown() const { return m_hintBoxShown; }

    QStringList pageCandidates() const;
    // "1. word" to "9. word", then "0. word", as the digit keys pick them.
    QStringList pageLabels() const;

    // Top-left corner of the candidate box in window coordinates. selection: the rectangle
    // between the selection's end points; lineWidth: the thickness of a text column.
    static QPointF candidateBoxPosition(const QRectF &selection, const QSizeF &window, qreal lineWidth,
                                        int countOnPage);
    // How Shift switches Mongolian input off and on, in Menksoft code points.
    static QString hintText();

private:
    void clearComposition();
    void dismissCandidates();
    void commitCandidate(int index);
    void showCandidates(QStringList list);

    TextController &m_controller;
    Suggester m_suggester;
    std::function<qint64()> m_clock;

    QString m_latinBuffer;
    QStringList m_candidates;
    int m_page = 0;
    bool m_imeOff = false;
    qint64 m_lastShiftDown = 0;
    bool m_candidateBoxShown = false;
    bool m_hintBoxShown = false;
};

} // namespace ime
