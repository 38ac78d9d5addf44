#pragma once

#include <QString>
#include <QStringList>

class QQuickWindow;

namespace quicktest {

// What still moves in the window: a popup opening or closing, a transition or a page change
// under way, an animation or Behavior not yet at its end, a list in motion, layout not yet
// done. Empty once all of it has come to rest. Endless animations (spinners) never come to
// rest and are left out.
QStringList inMotion(QQuickWindow *window);

// Waits until nothing moves in the window; returns what still moved when the time ran out,
// empty once all is still, so `QCOMPARE(waitUntilStill(window), QString())` names it.
QString waitUntilStill(QQuickWindow *window, int timeoutMs = 30000);

}
