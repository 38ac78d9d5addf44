#pragma once

#include "main/app_link.h"
#include "main/services.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <qcorotask.h>

class PluginRegistry;
class QQuickView;

// The application: its start-up sequence on the runner's window and the services it owns.
// Deleting it (after the window) deletes the services in reverse order of creation.
class App
{
public:
    // The plug-ins the runner registered reach the services through config.plugins.
    explicit App(QQuickView *view, ServicesConfig config = {});
    ~App();

    // Runs start-up on the hidden window; completes when start-up is done. A link given
    // here opens its screen over the first one once the window is shown.
    QCoro::Task<> entry(std::optional<AppLink> link = std::nullopt);
    Services &services() { return *m_services; }

    // The steps the last start-up went through, in order (read by tests and the log).
    QStringList startupTrace() const { return *m_trace; }

    // The root object's setting: QML types, fonts, import path, title, route table, and the
    // services the QML singletons come from.
    static void prepareRootView(QQuickView *view, Services *services);
    // Opens a link's screen over the current one, as a navigation target would.
    static void openLink(Services *services, const AppLink &link);
    // Another start of the program (or a desktop caller) handed these links over (none: it
    // was only started again): the window comes forward and the last valid link's screen
    // opens. Calls that come faster than screens open are folded into the latest.
    void activate(const QStringList &links);
    // How many of a call's links are looked at, from its end.
    static constexpr int linksLookedAt = 16;
    // The two Mongolian font families, made the application's default.
    static void loadFonts();

    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 670;

private:
    QQuickView *m_view;
    // Shared with the window's first showing, which may come after a failed start-up.
    std::shared_ptr<QStringList> m_trace = std::make_shared<QStringList>();
    std::unique_ptr<Services> m_services;
    std::optional<AppLink> m_pendingLink;
    bool m_activationQueued = false;
};
