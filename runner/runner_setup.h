#pragma once

#include <QStringList>

class PluginRegistry;
class QQuickView;
class QGuiApplication;

// What the runner does before App runs; shared with the tests that start the program
// in-process.
namespace RunnerSetup {
// Names and identifiers the platform sees.
void configureApplication(QGuiApplication &app);
// The main window: frameless and hidden until App shows it.
QQuickView *createMainWindow();
// Registers the platform plug-ins in their fixed order; returns the names registered.
QStringList registerPlugins(PluginRegistry &plugins, QQuickView *window);
// SIGTERM and SIGINT end the program the way closing its window does: the event loop quits
// and everything shuts down in order.
void quitOnTerminationSignals();
}
