/*
 * Controls one window through a guarded pointer, so calls do nothing once it is gone.
 * rememberGeometry() sets the settings file and must therefore run before restoreGeometry(), which
 * returns false without one. After that, window changes update m_normalGeometry and restart a
 * timer, whose timeout writes the file. showRestored() uses the maximised flag that
 * restoreGeometry() read. Separately, callbacks queued by waitUntilReadyToShow() run when
 * markReady() is called.
 */
#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QSettings>

Q_LOGGING_CATEGORY(lcFrame, "varuno.frame")

namespace {
// The part of a kept window that must still be on a screen for the position to count: enough
// to reach the title strip with the pointer.
constexpr int visibleWidth = 120;
constexpr int visibleHeight = 60;
}

WindowFrame::WindowFrame(QWindow *window, QObject *parent) : QObject(parent), m_window(window)
{
    m_saveTimer.setSingleShot(true);
    // Each change restarts the 400 ms wait, so a long drag is written once, after it settles.
    m_saveTimer.setInterval(400);
    connect(&m_saveTimer, &QTimer::timeout, this, &WindowFrame::saveGeometry);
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
    // Set before the callbacks run, so one that calls waitUntilReadyToShow() again is served at
    // once instead of being queued after the list was taken.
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
    // The area's own offset counts: in 1920x1040 starting at (0, 40), a 1000x700 window goes to
    // (460, 210).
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

void WindowFrame::resizeWindow(QWindow *window, Qt::Edges edges, const QPoint &delta)
{
    if (!window)
        return;
    // QRect's right() is left + width - 1, hence the ones below. With left 100, width 400 and
    // minimum 300, right is 499 and left may reach 499 + 1 - 300 = 200; a drag of +250 stops
    // there, and the right edge does not move.
    QRect g = window->geometry();
    const QSize min = window->minimumSize();
    if (edges & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + delta.x(), g.right() + 1 - min.width()));
    if (edges & Qt::RightEdge)
        g.setRight(std::max(g.right() + delta.x(), g.left() + min.width() - 1));
    if (edges & Qt::TopEdge)
        g.setTop(std::min(g.top() + delta.y(), g.bottom() + 1 - min.height()));
    if (edges & Qt::BottomEdge)
        g.setBottom(std::max(g.bottom() + delta.y(), g.top() + min.height() - 1));
    window->setGeometry(g);
}

void WindowFrame::raise()
{
    if (!m_window)
        return;
    // Only the minimised bit is cleared, so a window that was maximised comes back maximised.
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

bool WindowFrame::restoreGeometry()
{
    if (!m_window || m_settingsFile.isEmpty())
        return false;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QRect kept = settings.value(QStringLiteral("window/geometry")).toRect();
    // Read before the validity check, so showRestored() has the flag even when no usable geometry
    // was kept.
    m_restoredMaximized = settings.value(QStringLiteral("window/maximized"), false).toBool();
    if (!kept.isValid())
        return false;
    const QSize min = m_window->minimumSize();
    // The minimum may have grown since the size was kept.
    QSize size = kept.size().expandedTo(min);
    const QScreen *home = nullptr;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(kept);
        // On a screen 1920 wide starting at 0, a window kept at x = 1800 still shows 120 pixels
        // and passes; at 1801 it fails.
        if (shown.width() >= visibleWidth && shown.height() >= visibleHeight) {
            home = screen;
            break;
        }
    }
    if (home) {
        m_window->setGeometry(QRect(kept.topLeft(), size));
    } else {
        // The screen it was on is gone: keep the size as far as this screen allows, centred.
        const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        // The minimum is applied last, so it wins over a smaller screen. A kept 2560x1400 becomes
        // 1920x1040 on a screen with that much room.
        if (screen)
            size = size.boundedTo(screen->availableGeometry().size()).expandedTo(min);
        m_window->resize(size);
        center();
        qCInfo(lcFrame) << "the kept window position" << kept << "is on no screen; centred";
    }
    // Gives saveGeometry() a normal rectangle to write even if the window is shown maximised
    // straight away and never has a normal state in this run.
    m_normalGeometry = m_window->geometry();
    return true;
}

void WindowFrame::showRestored()
{
    if (!m_window)
        return;
    if (m_restoredMaximized)
        m_window->showMaximized();
    else
        m_window->show();
}

void WindowFrame::rememberGeometry(const QString &settingsFile)
{
    m_settingsFile = settingsFile;
    if (!m_window)
        return;
    auto changed = [this] {
        // Maximised, minimised and full-screen sizes are left out, so the last normal rectangle
        // survives for the next run.
        if (m_window->windowStates() == Qt::WindowNoState && m_window->isVisible())
            m_normalGeometry = m_window->geometry();
        m_saveTimer.start();
    };
    connect(m_window, &QWindow::xChanged, this, changed);
    connect(m_window, &QWindow::yChanged, this, changed);
    connect(m_window, &QWindow::widthChanged, this, changed);
    connect(m_window, &QWindow::heightChanged, this, changed);
    connect(m_window, &QWindow::windowStateChanged, this, changed);
    // A change made just before quitting is kept too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_saveTimer.isActive())
            saveGeometry();
    });
}

void WindowFrame::saveGeometry()
{
    // A direct call at quitting also cancels the pending timeout, which would write the same
    // values again.
    m_saveTimer.stop();
    if (!m_window || m_settingsFile.isEmpty() || !m_normalGeometry.isValid())
        return;
    const Qt::WindowStates states = m_window->windowStates();
    // Nothing is written while minimised, so the file keeps its earlier values.
    if (states & Qt::WindowMinimized)
        return;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("window/geometry"), m_normalGeometry);
    // Kept beside the normal rectangle, not instead of it, so a window restored as maximised still
    // has a size to return to.
    settings.setValue(QStringLiteral("window/maximized"), bool(states & Qt::WindowMaximized));
    // Forces the write now, so that status() reports its result.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcFrame) << "the window geometry could not be kept in" << m_settingsFile;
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
    // Any state without the maximised bit, full screen included, goes to maximised.
    if (m_window->windowStates() & Qt::WindowMaximized)
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void WindowFrame::close()
{
    // This is a request: a close event handler can ignore it and keep the window open.
    if (m_window)
        m_window->close();
}
