#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QScreen>

WindowFrame::WindowFrame(QWindow *window, QObject *parent) : QObject(parent), m_window(window)
{
}

void WindowFrame::waitUntilReadyToShow(std::function<void()> callback)
{
    if (m_ready) {
        callback();
        return;
    }
    m_pending.push_back(std::move(callback));
}

void WindowFrame::markReady()
{
    if (m_ready)
        return;
    m_ready = true;
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto &cb : pending)
        cb();
}

void WindowFrame::setMinimumSize(const QSize &size)
{
    if (m_window)
        m_window->setMinimumSize(size);
}

void WindowFrame::setSize(const QSize &size)
{
    if (m_window)
        m_window->resize(size);
}

void WindowFrame::center()
{
    if (!m_window)
        return;
    QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize size = m_window->size();
    m_window->setPosition(avail.x() + (avail.width() - size.width()) / 2,
                          avail.y() + (avail.height() - size.height()) / 2);
}

void WindowFrame::show()
{
    if (m_window)
        m_window->show();
}

void WindowFrame::startMove()
{
    // Without a window manager that supports it, the caller moves the window by hand.
    if (m_window)
        m_window->startSystemMove();
}

void WindowFrame::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void WindowFrame::toggleMaximize()
{
    if (!m_window)
        return;
    if (m_window->windowStates() & Qt::WindowMaximized)
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void WindowFrame::close()
{
    if (m_window)
        m_window->close();
}
