#pragma once

#include <QObject>
#include <QPointF>

class QQuickItem;
class QWindow;
class WindowFrame;

// The drawn title strip's hold on the frameless window: moving it, the three window buttons
// and what differs between systems.
class WindowControls : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isMac READ isMac CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
public:
    // Without a frame plug-in the item's own window is moved.
    explicit WindowControls(WindowFrame *frame, QObject *parent = nullptr) : QObject(parent), m_frame(frame) {}

    static bool isMac();
    static bool isDesktop();

    // Hands the move to the window manager; false when the caller has to move by hand.
    Q_INVOKABLE bool startMove(QQuickItem *from);
    // Moves the window by hand by a pointer delta (no window manager support).
    Q_INVOKABLE void moveBy(QQuickItem *from, QPointF delta);
    // Hands a resize from the edges (Qt.LeftEdge | Qt.TopEdge ...) to the window manager;
    // false when the caller has to resize by hand.
    Q_INVOKABLE bool startResize(QQuickItem *from, int edges);
    // Resizes by hand from the edges by a pointer delta, never below the minimum size.
    Q_INVOKABLE void resizeBy(QQuickItem *from, int edges, QPointF delta);
    Q_INVOKABLE void minimize(QQuickItem *from);
    Q_INVOKABLE void toggleMaximize(QQuickItem *from);
    Q_INVOKABLE void close(QQuickItem *from);

private:
    QWindow *windowOf(QQuickItem *item) const;
    WindowFrame *m_frame;
};
