/*
 * Turns key presses and the mouse back button into playback, volume, search and going back. Keys
 * come in through keyPressed, the mouse button through an event filter on the application, and
 * both first ask applies whether the focus is in the window's own areas with no pop-up wanting the
 * keys. A true result means the press is used up. setFrame has to be called first, since without a
 * root nothing applies.
 */
#include "controller/desktop_keys.h"

#include "controller/navigation.h"
#include "controller/playing.h"
#include "main/page_table.h"
#include "main/router.h"
#include "service/play_service.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

// Serves the help text; keyPressed does not read this table, so a changed key has to be changed in
// both.
QList<DesktopKeys::Shortcut> DesktopKeys::shortcuts()
{
    return {
        {QStringLiteral("Space"), QStringLiteral("play or pause (when no text field has the focus)")},
        {QStringLiteral("Left / Right"), QStringLiteral("seek 5 s back / forward")},
        {QStringLiteral("Up / Down, Ctrl+Up / Ctrl+Down"), QStringLiteral("volume up / down by 5 %")},
        {QStringLiteral("Ctrl+Left / Ctrl+Right, media keys"), QStringLiteral("previous / next song")},
        {QStringLiteral("Ctrl+F"), QStringLiteral("search, with the field focused")},
        {QStringLiteral("Alt+Left, Escape, mouse back button"), QStringLiteral("go back")},
        {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("move between the rail, the list and the playing bar")},
        {QStringLiteral("Enter, Space; arrows in a list"), QStringLiteral("activate; move along the list")},
    };
}

QString DesktopKeys::helpText()
{
    QString text = QStringLiteral("Keys in the window:\n");
    // The longest key text sets the column width; shorter ones are padded to it so the actions
    // line up.
    qsizetype width = 0;
    for (const Shortcut &s : shortcuts())
        width = std::max(width, s.keys.size());
    for (const Shortcut &s : shortcuts())
        text += QStringLiteral("  %1  %2\n").arg(s.keys.leftJustified(width), s.action);
    return text;
}

DesktopKeys::DesktopKeys(PlayQueue play, Navigation *navigation, Playing *playing, Router *router, QObject *parent)
    : QObject(parent), m_play(std::move(play)), m_navigation(navigation), m_playing(playing), m_router(router)
{
}

void DesktopKeys::setFrame(QQuickItem *root, const QList<QQuickItem *> &areas)
{
    m_root = root;
    m_areas.clear();
    // Ahead of the window's own filters (the pop-up layer's takes presses for itself).
    if (!m_filtering) {
        // Installed once, however often the frame is set: installing the same filter again would
        // move it ahead of the application's other filters.
        m_filtering = true;
        QCoreApplication::instance()->installEventFilter(this);
    }
    for (QQuickItem *area : areas)
        m_areas << area;
}

bool DesktopKeys::isTextField(const QQuickItem *item)
{
    // The text item classes are private to Qt Quick, so they are told by name; inherits also
    // covers types derived from them.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool DesktopKeys::popupOpen(QQuickWindow *window)
{
    // Tooltips and the input method's boxes show beside the work; pop-ups that are modal or
    // take the focus (dialogs, menus) want the keys for themselves.
    if (!window)
        return false;
    const QList<QQuickItem *> layers = window->contentItem()->childItems();
    for (QQuickItem *layer : layers) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        const QList<QQuickItem *> children = layer->childItems();
        // The overlay's children are the visual items of pop-ups, and the pop-up itself is read as
        // the item's QObject parent. The first overlay found decides.
        return std::any_of(children.begin(), children.end(), [](QQuickItem *child) {
            QObject *popup = child->parent();
            return popup && popup->inherits("QQuickPopup") && popup->property("visible").toBool()
                && (popup->property("modal").toBool() || popup->property("activeFocus").toBool());
        });
    }
    return false;
}

bool DesktopKeys::applies(QQuickItem *focus) const
{
    if (!m_root || !focus || popupOpen(focus->window()))
        return false;
    if (focus == m_root)
        return true;
    // An area destroyed since setFrame leaves a null QPointer and is skipped.
    return std::any_of(m_areas.begin(), m_areas.end(),
                       [focus](const QPointer<QQuickItem> &area) { return area && area->isAncestorOf(focus); });
}

bool DesktopKeys::back()
{
    // An open playing page uses up the press even when there is nothing to call, so the same press
    // does not also leave the route under it.
    if (m_playing->pageOpen()) {
        if (m_playing->playingShowing())
            m_playing->show();
        return true;
    }
    // The last page stays, and false marks the press as unused.
    if (m_router->depth() <= 1)
        return false;
    m_navigation->back();
    return true;
}

bool DesktopKeys::keyPressed(int key, int modifiers, QQuickItem *focus)
{
    if (!applies(focus))
        return false;
    // Number pad keys carry KeypadModifier; left in, it would make them match neither plain nor
    // ctrl.
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool typing = isTextField(focus);

    // Has to stand before the Escape that goes back, so that in a text field Escape emits
    // typingLeft and no page closes.
    if (typing && plain && key == Qt::Key_Escape) {
        Q_EMIT typingLeft();
        return true;
    }
    switch (key) {
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
        play()->playOrPause();
        return true;
    case Qt::Key_MediaNext:
        play()->playNext();
        return true;
    case Qt::Key_MediaPrevious:
        play()->playPrevious();
        return true;
    case Qt::Key_MediaStop:
        // playOrPause toggles, so the check keeps Stop from starting a song that is already
        // paused.
        if (play()->isPlaying())
            play()->playOrPause();
        return true;
    default:
        break;
    }
    if (ctrl && key == Qt::Key_F) {
        m_navigation->toTab(railPosition(VarunoTab::search));
        Q_EMIT searchAsked();
        return true;
    }
    if ((mods == Qt::AltModifier && key == Qt::Key_Left) || (plain && key == Qt::Key_Escape))
        return back();
    // The rest are the keys a text field uses itself.
    if (typing)
        return false;
    if (plain && key == Qt::Key_Space) {
        play()->playOrPause();
        return true;
    }
    if (plain && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        PlayService *p = play();
        // Without a song there is nowhere to seek, yet the key still counts as used.
        if (p->currentSongId().isEmpty())
            return true;
        const qint64 step = key == Qt::Key_Left ? -seekStepMs : seekStepMs;
        // Kept between 0 and one millisecond before the end: in a song of 200000 ms a target of
        // 203000 becomes 199999. With a duration of 0 the upper bound would be -1, below the lower
        // one, which std::clamp does not allow, hence the inner max.
        p->seekTo(std::clamp<qint64>(p->position() + step, 0, std::max<qint64>(0, p->duration() - 1)));
        return true;
    }
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (key == Qt::Key_Left)
            play()->playPrevious();
        else
            play()->playNext();
        return true;
    }
    if ((plain || ctrl) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        PlayService *p = play();
        p->setVolume(p->volume() + (key == Qt::Key_Up ? volumeStep : -volumeStep));
        return true;
    }
    return false;
}

bool DesktopKeys::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter sees a press once for every object it is delivered to, so the one sent
    // to the window is taken and a click goes back once.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton
        && m_root && watched == m_root->window()) {
        QQuickItem *focus = m_root->window()->activeFocusItem();
        // With no focused item the root stands in, which applies unless a pop-up wants the input.
        // When back() has nowhere to go, the press travels on.
        if (applies(focus ? focus : m_root.data()) && back())
            return true;
    }
    return QObject::eventFilter(watched, event);
}
