#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWindow>
#include <functional>

// Frameless window control: size, minimum size, alignment, show, move and the window buttons.
class WindowFrame : public QObject
{
    Q_OBJECT
public:
    explicit WindowFrame(QWindow *window, QObject *parent = nullptr);

    QWindow *window() const { return m_window; }

    // Runs the callback once the window has its content and may be shown.
    void waitUntilReadyToShow(std::function<void()> callback);
    // The runner calls this when the content is in place.
    void markReady();
    bool isReady() const { return m_ready; }

    Q_INVOKABLE void setMinimumSize(const QSize &size);
    Q_INVOKABLE void setSize(const QSize &size);
    Q_INVOKABLE void center();
    Q_INVOKABLE void show();
    Q_INVOKABLE void startMove();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void toggleMaximize();
    Q_INVOKABLE void close();

private:
    QPointer<QWindow> m_window;
    bool m_ready = false;
    std::vector<std::function<void()>> m_pending;
};
