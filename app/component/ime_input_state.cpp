/*
 * Connects a QML text field to the input engine m_input and publishes what the engine shows. Keys
 * reach the engine through an event filter on the field, and those it does not use go on to the
 * field. After each key, focus change or insertion, publish copies the engine's state into m_view
 * and signals a real change. Text that arrives by other ways is converted when the field reports
 * it. Two flags, m_converting and m_forwarding, keep the object from reacting to its own edits and
 * keys.
 */
#include "component/ime_input_state.h"

#include "menksoft/menksoft_converter.h"
#include "menksoft/menksoft_shaper.h"

#include "component/element_ex.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QKeyEvent>
#include <QQuickWindow>

// The engine is given this object by reference and, as a member, is destroyed before the QObject
// base.
ImeInputState::ImeInputState(QObject *parent) : QObject(parent), m_input(*this)
{
}

ImeInputState::~ImeInputState()
{
    if (m_field)
        m_field->removeEventFilter(this);
}

void ImeInputState::setField(QQuickItem *field)
{
    if (m_field == field)
        return;
    if (m_field) {
        // The old field must be released fully: its signals would otherwise still call slots here
        // that read m_field, which is the new field by then.
        m_field->removeEventFilter(this);
        disconnect(m_focusConnection);
        disconnect(m_textConnection);
    }
    m_field = field;
    if (m_field) {
        m_field->installEventFilter(this);
        m_focusConnection = connect(m_field, &QQuickItem::activeFocusChanged, this,
                                    &ImeInputState::onActiveFocusChanged);
        // The field is a QML text input, known here only by its properties and signals.
        m_textConnection = connect(m_field, SIGNAL(textChanged()), this, SLOT(onFieldTextChanged()));
    }
    // Published first, so that listeners to fieldChanged already find the view of the new field.
    publish();
    Q_EMIT fieldChanged();
}

// The service only reads Menksoft: standard Unicode Mongolian that arrives from the desktop's
// keyboard layouts and input methods or from a paste is written in Menksoft as it arrives.
void ImeInputState::onFieldTextChanged()
{
    // Setting the text below makes the field report a change and enter this slot again; the flag
    // stops that round.
    if (!m_field || m_converting)
        return;
    const QString text = m_field->property("text").toString();
    if (!MenksoftShaper::hasUnicodeMongolian(text))
        return;
    const int caret = m_field->property("cursorPosition").toInt();
    const QString converted = MenksoftShaper::fromUnicode(text);
    // Conversion can change the length, so the caret is placed by converting the text before it:
    // if 4 characters in front of it become 3, it moves from 4 to 3.
    const int newCaret = int(MenksoftShaper::fromUnicode(text.left(caret)).size());
    m_converting = true;
    m_field->setProperty("text", converted);
    // The part before the caret is converted without what follows it and may come out longer than
    // it does in the whole text, so the position is limited to the length the field really holds.
    m_field->setProperty("cursorPosition", qMin(newCaret, int(m_field->property("text").toString().size())));
    m_converting = false;
}

QQuickItem *ImeInputState::findField(QQuickItem *element) const
{
    return mongolRenderEditable(element);
}

void ImeInputState::insertText(const QString &text)
{
    m_input.insertText(text);
    publish();
}

bool ImeInputState::eventFilter(QObject *watched, QEvent *event)
{
    // A key sent on by handleKeyEvent passes this filter again; returning false lets it through to
    // the field instead of giving it to the engine twice.
    if (watched != m_field || m_forwarding)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // While a word is being composed its plain keys (Escape, digits, Space) must reach
        // the input rather than a shortcut of the page around it.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift is not in the mask, so shifted keys still count as plain.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Accepting the override makes Qt deliver the key as an ordinary key press. This is done
        // only while there are typed letters or candidates, so page shortcuts work the rest of the
        // time.
        if (plain && !m_input.imeOff() && (!m_input.latinBuffer().isEmpty() || !m_input.candidates().isEmpty())) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Clipboard keys are tested before the engine and never reach it; a false result leaves
        // them to the field.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut))
            return copySelection(key->matches(QKeySequence::Cut));
        if (key->matches(QKeySequence::Paste))
            return pasteMenksoft();
        return handleKeyEvent(key);
    }
    case QEvent::KeyRelease:
        // Releases go to the engine as well, marked as not pressed.
        return handleKeyEvent(static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

// Other programs read standard Unicode Mongolian; the Menksoft form rides along under its own
// type so that a paste back into the program is exact.
bool ImeInputState::copySelection(bool cut)
{
    const QString selected = m_field->property("selectedText").toString();
    // With nothing selected the clipboard keeps its content.
    if (selected.isEmpty())
        return false;
    // The text is stored before a cut removes it from the field.
    putOnClipboard(selected);
    if (cut)
        QMetaObject::invokeMethod(m_field, "remove", Q_ARG(int, m_field->property("selectionStart").toInt()),
                                  Q_ARG(int, m_field->property("selectionEnd").toInt()));
    return true;
}

void ImeInputState::putOnClipboard(const QString &menksoft)
{
    auto *data = new QMimeData;
    data->setText(MenksoftConverter::toUnicode(menksoft));
    data->setData(QString::fromLatin1(menksoftMimeType), menksoft.toUtf8());
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool ImeInputState::pasteMenksoft()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QString::fromLatin1(menksoftMimeType)))
        return false; // the field pastes plain text itself; Unicode Mongolian is converted then
    const QString menksoft = QString::fromUtf8(data->data(QString::fromLatin1(menksoftMimeType)));
    // Without a selection both ends are equal and the paste is a plain insertion at the caret.
    const int start = m_field->property("selectionStart").toInt();
    const int end = m_field->property("selectionEnd").toInt();
    replace(start, end, menksoft);
    return true;
}

bool ImeInputState::handleKeyEvent(QKeyEvent *event)
{
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // Text runs downwards in the rotated field, so Down moves forward like Right.
    QKeyEvent turned(event->type(), event->key() == Qt::Key_Down ? Qt::Key_Right : Qt::Key_Left, event->modifiers(),
                     event->text(), event->isAutoRepeat(), event->count());
    // Other keys are passed as they came; the turned event, built in any case, is used only for Up
    // and Down.
    QKeyEvent &key = vertical ? turned : *event;

    const bool consumed = m_input.handleKey(
        {key.key(), key.text(), key.modifiers(), key.type() == QEvent::KeyPress, key.isAutoRepeat()});
    // Published even when the key was not consumed, since the engine's state may have changed all
    // the same.
    publish();
    if (consumed) {
        event->accept();
        return true;
    }
    // An unused ordinary key can go on to the field as it is, but an unused Up or Down must be
    // replaced by its turned form, so the original is held back and the turned one sent.
    if (!vertical)
        return false;
    m_forwarding = true;
    QCoreApplication::sendEvent(m_field, &turned);
    m_forwarding = false;
    // The original event takes over the field's answer, so its sender can see whether the arrow
    // was used.
    event->setAccepted(turned.isAccepted());
    return true;
}

void ImeInputState::onActiveFocusChanged(bool focused)
{
    m_input.focusChanged(focused);
    publish();
}

QString ImeInputState::text() const
{
    return m_field ? m_field->property("text").toString() : QString();
}

int ImeInputState::selectionBase() const
{
    if (!m_field)
        return -1;
    const int start = m_field->property("selectionStart").toInt();
    const int end = m_field->property("selectionEnd").toInt();
    // The base is the end of the selection away from the cursor: for 2 to 5 with the cursor at 5
    // it is 2, with the cursor at 2 it is 5. Without a selection it equals the cursor.
    return m_field->property("cursorPosition").toInt() == start ? end : start;
}

int ImeInputState::selectionExtent() const
{
    return m_field ? m_field->property("cursorPosition").toInt() : -1;
}

void ImeInputState::replace(int start, int end, const QString &with)
{
    if (!m_field)
        return;
    // Removing first leaves start valid as the insertion point; an empty range removes nothing.
    if (end > start)
        QMetaObject::invokeMethod(m_field, "remove", Q_ARG(int, start), Q_ARG(int, end));
    QMetaObject::invokeMethod(m_field, "insert", Q_ARG(int, start), Q_ARG(QString, with));
}

void ImeInputState::setCaret(int position)
{
    if (m_field)
        m_field->setProperty("cursorPosition", position);
}

// Needs a field: m_field is used here without a check, and publish calls this only when one is
// set.
QRectF ImeInputState::caretInWindow(int position, qreal *lineWidth) const
{
    QRectF local;
    QMetaObject::invokeMethod(m_field, "positionToRectangle", Q_RETURN_ARG(QRectF, local), Q_ARG(int, position));
    // Taken before mapping to the window: in the field's own coordinates the caret's height is the
    // thickness of a line, which the rotation turns into a width on screen.
    if (lineWidth)
        *lineWidth = local.height();
    return m_field->mapRectToScene(local);
}

void ImeInputState::publish()
{
    // A complete new view is built and compared with the old one, so nothing stale is carried
    // over.
    View next;
    next.latin = m_input.latinBuffer();
    next.candidates = m_input.candidates();
    next.page = m_input.page();
    next.imeOff = m_input.imeOff();
    next.labels = m_input.pageLabels();
    // Both boxes need a field, and the position code below relies on these flags to use m_field
    // without another check.
    next.candidateBox = m_field && m_input.candidateBoxShown();
    next.hintBox = m_field && m_input.hintBoxShown();
    if (next.candidateBox) {
        qreal lineWidth = 0;
        const int start = m_field->property("selectionStart").toInt();
        const int end = m_field->property("selectionEnd").toInt();
        // Covers the carets at both ends of the selection, so the box is placed relative to both;
        // without a selection the two are the same.
        const QRectF selection = caretInWindow(start, &lineWidth).united(caretInWindow(end, nullptr));
        const QQuickWindow *window = m_field->window();
        // A field that is in no window yet gives an empty size.
        const QSizeF windowSize = window ? QSizeF(window->size()) : QSizeF();
        next.candidatePosition = ime::ImeInput::candidateBoxPosition(selection, windowSize, lineWidth,
                                                                     int(next.labels.size()));
    }
    // The corner is taken after mapping, so it is the top right as seen in the window, not in the
    // rotated field.
    if (next.hintBox)
        next.hintPosition = m_field->mapRectToScene(m_field->boundingRect()).topRight();
    // Many keys change nothing visible; leaving here spares listeners a needless update.
    if (next == m_view)
        return;
    // Stored before the signal, so that listeners read the new state.
    m_view = std::move(next);
    Q_EMIT stateChanged();
}
