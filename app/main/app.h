#pragma once

#include <QStringList>
#include <qcorotask.h>

class QQuickView;

// The application library's entry and its start-up sequence.
class App
{
public:
    // Runs start-up on the runner's hidden window; completes when start-up is done.
    static QCoro::Task<> entry(QQuickView *view);

    // The steps start-up went through, in order (read by tests and the log).
    static QStringList startupTrace();

    // What the root object sets up before its first route: services of the whole run.
    static void registerServices();
    // The route table, title, locale and QML import path of the root object.
    static void prepareRootView(QQuickView *view);
    // The two Mongolian font families, made the application's default.
    static void loadFonts();

    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 670;
};
