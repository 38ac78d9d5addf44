/*
 * Turns wheel events caught on the target list into one of three outcomes: left to the list,
 * passed on to the page, or used to move contentX. The event filter converts the deltas to pixels,
 * reads the list's state and lets dispatch decide. That decision also depends on the time of the
 * last event and a horizontal flag, both static, so a gesture keeps its character across several
 * lists.
 */
#include "component/mouse_wheel_horizontal_dispatcher.h"

#include <QDateTime>
#include <QWheelEvent>

namespace {
// One wheel notch (120 eighths of a degree) scrolls this many pixels.
constexpr qreal pixelsPerNotch = 60;
}

MouseWheelHorizontalDispatcher::Action MouseWheelHorizontalDispatcher::dispatch(qint64 now, qreal dx, qreal dy,
                                                                                const ListState &list)
{
    if (recordTime < 0)
        recordTime = now;
    Action action = Action::ScrollList;
    // A pause of more than 500 ms between events ends a horizontal gesture. Until then one nonzero
    // dx keeps the flag set, so later events with dx 0 still go to the list.
    if (now - recordTime > 500)
        horizontalGesture = false;
    if (!horizontalGesture)
        horizontalGesture = dx != 0;
    if (horizontalGesture) {
        action = Action::LeaveToList;
    } else {
        const bool atStart = list.position <= 0;
        const bool atEnd = list.position >= list.maxPosition;
        if (list.attached && (atStart || atEnd)) {
            // With maxPosition 300, position 300 and dy 60 the page gets the wheel; at position
            // 120 the list keeps it. The test against 0 excludes a list whose content fits, which
            // is at both ends at once.
            if (atEnd && list.position != 0 && dy > 0)
                action = Action::LeaveToPage;
            else if (atStart && dy < 0)
                action = Action::LeaveToPage;
        }
    }
    recordTime = now;
    return action;
}

MouseWheelHorizontalDispatcher::MouseWheelHorizontalDispatcher(QQuickItem *parent) : QQuickItem(parent)
{
}

void MouseWheelHorizontalDispatcher::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    Q_EMIT targetChanged();
}

MouseWheelHorizontalDispatcher::ListState MouseWheelHorizontalDispatcher::stateOf() const
{
    ListState s;
    if (!m_target) {
        s.attached = false;
        return s;
    }
    const qreal originX = m_target->property("originX").toReal();
    const qreal contentX = m_target->property("contentX").toReal();
    const qreal contentWidth = m_target->property("contentWidth").toReal();
    s.position = contentX - originX;
    s.maxPosition = std::max<qreal>(0, contentWidth - m_target->width());
    return s;
}

bool MouseWheelHorizontalDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || event->type() != QEvent::Wheel)
        return QQuickItem::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    const QPoint pixel = wheel->pixelDelta();
    const QPoint angle = wheel->angleDelta();
    // Positive d means the wheel moved down, towards the end of the list.
    const qreal dx = !pixel.isNull() ? -pixel.x() : -angle.x() / 120.0 * pixelsPerNotch;
    // Pixel deltas win when present; otherwise an angle of -120 gives dy 60.
    const qreal dy = !pixel.isNull() ? -pixel.y() : -angle.y() / 120.0 * pixelsPerNotch;
    const ListState state = stateOf();
    switch (dispatch(QDateTime::currentMSecsSinceEpoch(), dx, dy, state)) {
    case Action::LeaveToList:
        return false;
    case Action::LeaveToPage:
        // Consumed here but not accepted: delivery goes on to the enclosing page.
        wheel->ignore();
        return true;
    case Action::ScrollList:
        if (state.attached && dy != 0) {
            const qreal originX = m_target->property("originX").toReal();
            // Position 280 plus 60 stops at a maximum of 300. The origin is added back because
            // contentX need not start at zero.
            const qreal next = std::clamp(state.position + dy, qreal(0), state.maxPosition);
            m_target->setProperty("contentX", originX + next);
        }
        wheel->accept();
        return true;
    }
    return false;
}
