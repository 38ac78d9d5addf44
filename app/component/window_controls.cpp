/*
 * Moves, resizes and closes the window under the drawn title strip. The move and resize calls find
 * their window through windowOf, while the buttons go to the frame first and use the item's window
 * when there is no frame. startMove and startResize say whether the system took over; on false the
 * caller goes on with moveBy or resizeBy.
 */
#include "component/window_controls.h"

#include "platform/window_frame.h"

#include <QQuickItem>
#include <QQuickWindow>

bool WindowControls::isMac()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

bool WindowControls::isDesktop()
{
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN) || defined(Q_OS_LINUX)
    return true;
#else
    return false;
#endif
}

QWindow *WindowControls::windowOf(QQuickItem *item) const
{
    // A frame that has no window yet falls through to the item's own.
    if (auto *f = m_frame; f && f->window())
        return f->window();
    return item ? item->window() : nullptr;
}

bool WindowControls::startMove(QQuickItem *from)
{
    QWindow *w = windowOf(from);
    return w && w->startSystemMove();
}

void WindowControls::moveBy(QQuickItem *from, QPointF delta)
{
    // Each delta is rounded to whole pixels: (1.6, 0.4) moves the window by (2, 0).
    if (QWindow *w = windowOf(from))
        w->setPosition(w->position() + delta.toPoint());
}

bool WindowControls::startResize(QQuickItem *from, int edges)
{
    QWindow *w = windowOf(from);
    // Without an edge there is nothing to resize, so 0 gives false without asking the system.
    return w && edges && w->startSystemResize(Qt::Edges(edges));
}

void WindowControls::resizeBy(QQuickItem *from, int edges, QPointF delta)
{
    WindowFrame::resizeWindow(windowOf(from), Qt::Edges(edges), delta.toPoint());
}

void WindowControls::minimize(QQuickItem *from)
{
    if (auto *f = m_frame)
        f->minimize();
    else if (QWindow *w = windowOf(from))
        w->showMinimized();
}

void WindowControls::toggleMaximize(QQuickItem *from)
{
    if (auto *f = m_frame) {
        f->toggleMaximize();
        return;
    }
    if (QWindow *w = windowOf(from))
        (w->windowStates() & Qt::WindowMaximized) ? w->showNormal() : w->showMaximized();
}

void WindowControls::close(QQuickItem *from)
{
    if (auto *f = m_frame)
        f->close();
    else if (QWindow *w = windowOf(from))
        w->close();
}
