#pragma once

#include "controller/base_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class Navigation;
class Playing;
class QQuickItem;
class QQuickWindow;
class Router;

// The keyboard and mouse habits of a desktop player: play and pause, seeking, the volume,
// previous and next, search and going back, from wherever in the window the listener is,
// except while typing or while a pop-up asks for an answer.
class DesktopKeys : public QObject
{
    Q_OBJECT
public:
    struct Shortcut
    {
        QString keys;
        QString action;
    };
    // What the keys do, in words, for the help text and the README.
    static QList<Shortcut> shortcuts();
    static QString helpText();

    static constexpr qint64 seekStepMs = 5000;
    static constexpr double volumeStep = 0.05;

    DesktopKeys(PlayQueue play, Navigation *navigation, Playing *playing, Router *router, QObject *parent = nullptr);

    // The parts of the window the shortcuts work in: the root item itself (nothing else has
    // the focus) and the given areas. Focus anywhere else (a dialog) leaves the keys to it.
    Q_INVOKABLE void setFrame(QQuickItem *root, const QList<QQuickItem *> &areas);
    // A key the focused item left unhandled; true when it did something.
    Q_INVOKABLE bool keyPressed(int key, int modifiers, QQuickItem *focus);
    // Back from the now-playing page or the shown screen; true when there was somewhere to go.
    Q_INVOKABLE bool back();

Q_SIGNALS:
    // Search was asked for from the keyboard: its field takes the focus.
    void searchAsked();
    // The focused text field is left (Escape): the frame takes the focus back.
    void typingLeft();

protected:
    // The mouse's back button, wherever in the frame's window it is pressed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool applies(QQuickItem *focus) const;
    static bool isTextField(const QQuickItem *item);
    static bool popupOpen(QQuickWindow *window);
    PlayService *play() const { return m_play(); }

    PlayQueue m_play;
    Navigation *m_navigation;
    Playing *m_playing;
    Router *m_router;
    QPointer<QQuickItem> m_root;
    QList<QPointer<QQuickItem>> m_areas;
    bool m_filtering = false;
};
