#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWindow>
#include <functional>

// Frameless window control: size, minimum size, alignment, show, move, resize from the edges,
// the window buttons, and the geometry kept between runs.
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
    // Resizes a window by hand from the edges by a pointer delta, never below its minimum size.
    static void resizeWindow(QWindow *window, Qt::Edges edges, const QPoint &delta);
    // Brings the window forward: shown, restored from minimised, raised and focused.
    Q_INVOKABLE void raise();

    // Puts the window where the last run left it: size, position and the maximised state.
    // A position that no screen shows any more is dropped for the centre. False when
    // nothing was kept (the caller sizes and centres the window itself).
    bool restoreGeometry();
    // Shows the window in the state restoreGeometry found (maximised or normal).
    void showRestored();
    // Keeps the geometry as it changes from now on, in the given settings file.
    void rememberGeometry(const QString &settingsFile);
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void toggleMaximize();
    Q_INVOKABLE void close();

private:
    QPointer<QWindow> m_window;
    bool m_ready = false;
    std::vector<std::function<void()>> m_pending;
    QString m_settingsFile;
    QTimer m_saveTimer;
    QRect m_normalGeometry;
    bool m_restoredMaximized = false;

    void saveGeometry();
};
