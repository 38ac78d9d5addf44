#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

// The now-playing page's program-wide side: whether it is showing, and the one way to open
// or close it. The page installs how it opens; until then a click changes nothing.
class Playing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool playingShowing READ playingShowing WRITE setPlayingShowing NOTIFY playingShowingChanged)
public:
    static Playing *instance();
    static Playing *create(QQmlEngine *, QJSEngine *);

    bool playingShowing() const { return m_showing; }
    void setPlayingShowing(bool showing);

    // Opens the page, or closes it when it is showing.
    Q_INVOKABLE void show();
    void setShowHandler(std::function<void()> handler) { m_handler = std::move(handler); }

Q_SIGNALS:
    void playingShowingChanged();

private:
    explicit Playing(QObject *parent = nullptr) : QObject(parent) {}
    bool m_showing = false;
    std::function<void()> m_handler;
};
