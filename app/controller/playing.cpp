#include "controller/playing.h"

#include <QQmlEngine>

Playing *Playing::instance()
{
    static Playing *self = new Playing();
    return self;
}

Playing *Playing::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void Playing::setPlayingShowing(bool showing)
{
    if (m_showing == showing)
        return;
    m_showing = showing;
    Q_EMIT playingShowingChanged();
}

void Playing::show()
{
    if (m_handler)
        m_handler();
}
