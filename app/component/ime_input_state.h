#pragma once

#include "ime_input/ime_input.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

// The Mongolian input of one text field as QML sees it. It watches the field's raw keys
// before the field does and its focus, edits the field through the field's own text
// methods, and tells the two boxes what to show and where.
class ImeInputState : public QObject, private ime::TextController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QString latinBuffer READ latinBuffer NOTIFY stateChanged)
    Q_PROPERTY(QStringList candidates READ candidates NOTIFY stateChanged)
    Q_PROPERTY(int page READ page NOTIFY stateChanged)
    Q_PROPERTY(bool imeOff READ imeOff NOTIFY stateChanged)
    Q_PROPERTY(QStringList pageLabels READ pageLabels NOTIFY stateChanged)
    Q_PROPERTY(bool candidateBoxShown READ candidateBoxShown NOTIFY stateChanged)
    Q_PROPERTY(QPointF candidateBoxPosition READ candidateBoxPosition NOTIFY stateChanged)
    Q_PROPERTY(bool hintBoxShown READ hintBoxShown NOTIFY stateChanged)
    Q_PROPERTY(QPointF hintBoxPosition READ hintBoxPosition NOTIFY stateChanged)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)
    Q_PROPERTY(qreal boxMaxHeight READ boxMaxHeight CONSTANT)
    Q_PROPERTY(qreal candidateCellWidth READ candidateCellWidth CONSTANT)
public:
    explicit ImeInputState(QObject *parent = nullptr);
    ~ImeInputState() override;

    QQuickItem *field() const { return m_field; }
    void setField(QQuickItem *field);

    QString latinBuffer() const { return m_view.latin; }
    QStringList candidates() const { return m_view.candidates; }
    int page() const { return m_view.page; }
    bool imeOff() const { return m_view.imeOff; }
    QStringList pageLabels() const { return m_view.labels; }
    // Neither box shows without a field to place it by.
    bool candidateBoxShown() const { return m_view.candidateBox; }
    QPointF candidateBoxPosition() const { return m_view.candidatePosition; }
    bool hintBoxShown() const { return m_view.hintBox; }
    QPointF hintBoxPosition() const { return m_view.hintPosition; }
    static QString hintText() { return ime::ImeInput::hintText(); }
    static qreal boxMaxHeight() { return ime::ImeInput::boxMaxHeight; }
    static qreal candidateCellWidth() { return ime::ImeInput::candidateCellWidth; }

    Q_INVOKABLE QQuickItem *findField(QQuickItem *element) const;

    // The clipboard type that keeps Mongolian text in Menksoft beside its Unicode form.
    static constexpr const char *menksoftMimeType = "application/x-varuno-menksoft";
    // Puts Menksoft text on the clipboard as Unicode Mongolian text, its Menksoft form kept.
    static void putOnClipboard(const QString &menksoft);

    // Replaces the field's selection by text, leaving the caret after it.
    Q_INVOKABLE void insertText(const QString &text);

Q_SIGNALS:
    void fieldChanged();
    void stateChanged();

private Q_SLOTS:
    void onFieldTextChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct View
    {
        QString latin;
        QStringList candidates;
        int page = 0;
        bool imeOff = false;
        QStringList labels;
        bool candidateBox = false;
        QPointF candidatePosition;
        bool hintBox = false;
        QPointF hintPosition;
        bool operator==(const View &) const = default;
    };

    QString text() const override;
    int selectionBase() const override;
    int selectionExtent() const override;
    void replace(int start, int end, const QString &with) override;
    void setCaret(int position) override;

    bool handleKeyEvent(QKeyEvent *event);
    bool copySelection(bool cut);
    bool pasteMenksoft();
    void onActiveFocusChanged(bool focused);
    QRectF caretInWindow(int position, qreal *lineWidth) const;
    void publish();

    ime::ImeInput m_input;
    QPointer<QQuickItem> m_field;
    QMetaObject::Connection m_focusConnection;
    QMetaObject::Connection m_textConnection;
    bool m_converting = false;
    View m_view;
    bool m_forwarding = false;
};
