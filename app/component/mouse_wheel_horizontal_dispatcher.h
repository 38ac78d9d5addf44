#pragma once

#include <QPointer>
#include <QQuickItem>

// Turns vertical wheel movement over a sideways list into sideways scrolling, and leaves the
// wheel to the enclosing page when the list is at the end the wheel pushes against.
class MouseWheelHorizontalDispatcher : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The list (a Flickable or ListView) whose wheel events are dispatched.
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
public:
    enum class Action {
        LeaveToList, // a horizontal gesture: the list handles its own horizontal deltas
        LeaveToPage, // the list is at the end the wheel pushes against
        ScrollList, // claimed: the list scrolls sideways by the delta
    };
    struct ListState
    {
        bool attached = true;
        qreal position = 0; // pixels from the start
        qreal maxPosition = 0; // the far end
    };
    // Shared by every dispatcher of the program.
    static inline qint64 recordTime = -1;
    static inline bool horizontalGesture = false;

    // One wheel event at time now (ms) with deltas dx, dy (dy > 0: wheel moved down).
    static Action dispatch(qint64 now, qreal dx, qreal dy, const ListState &list);
    static void resetShared()
    {
        recordTime = -1;
        horizontalGesture = false;
    }

    explicit MouseWheelHorizontalDispatcher(QQuickItem *parent = nullptr);
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

Q_SIGNALS:
    void targetChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ListState stateOf() const;
    QPointer<QQuickItem> m_target;
};
