#include "main/app.h"
#include "main/app_link.h"
#include "controller/desktop_keys.h"
#include "platform/application_bus.h"
#include "platform/plugin_registry.h"
#include "platform/scene_backend.h"
#include "runner/runner_setup.h"
#include "runner/startup_marks.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickView>
#include <QTimer>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Varuno: the desktop client of a Mongolian music streaming service.\n\n"
                       "A link opens its screen over the home screen, for example\n  varuno_pc %1:/album?id=12\n"
                       "Routes:\n  %2\n\n%3")
            .arg(QLatin1String(AppLink::scheme), AppLink::routes().join(QStringLiteral("\n  ")),
                 DesktopKeys::helpText()));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A screen to open, e.g. varuno:/singer?id=3."),
                                 QStringLiteral("[link]"));
}

// Help and version need no display: answered before the window system is touched.
bool asksForHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" || a == "--version")
            return true;
    }
    return false;
}
}

int main(int argc, char *argv[])
{
    if (asksForHelpOrVersion(argc, argv)) {
        QCoreApplication core(argc, argv);
        core.setApplicationName(QStringLiteral("varuno"));
        core.setApplicationVersion(QStringLiteral(VARUNO_VERSION));
        QCommandLineParser parser;
        describe(parser);
        parser.process(core);
        return 0;
    }

#ifdef __GLIBC__
    // Each thread that allocates (render, pictures, network, player) would otherwise get an
    // arena of its own that keeps what it freed: two are enough for a program this size.
    mallopt(M_ARENA_MAX, 2);
#endif
    QGuiApplication app(argc, argv);
    SceneBackend::apply();
    RunnerSetup::configureApplication(app);
    RunnerSetup::quitOnTerminationSignals();
    QCommandLineParser parser;
    describe(parser);
    parser.process(app);

    // One program per desktop session: a later start hands its link to the first and leaves.
    ApplicationBus bus(QStringLiteral(VARUNO_BUNDLE_ID));
    if (bus.claim() == ApplicationBus::Claim::ownedByAnother) {
        if (bus.handOver(parser.positionalArguments()))
            return 0;
        std::fprintf(stderr, "varuno_pc: the running instance did not answer; starting another\n");
    }

    std::optional<AppLink> link;
    if (!parser.positionalArguments().isEmpty()) {
        QString why;
        const QString text = parser.positionalArguments().constFirst();
        link = AppLink::parse(text, &why);
        if (!link)
            std::fprintf(stderr, "varuno_pc: ignoring the link \"%s\": %s\n", qPrintable(text), qPrintable(why));
    }

    QQuickView *window = RunnerSetup::createMainWindow();
    StartupMarks::install(window);
#ifdef __GLIBC__
    // Start-up frees much of what it took (QML compiled, answers and pictures decoded), and so
    // does a window put away: the freed pages go back to the system instead of waiting in the
    // heap for a use that may not come.
    QTimer::singleShot(3000, window, [] { malloc_trim(0); });
    QObject::connect(window, &QWindow::visibilityChanged, window, [](QWindow::Visibility v) {
        if (v == QWindow::Hidden || v == QWindow::Minimized)
            malloc_trim(0);
    });
#endif
    PluginRegistry plugins;
    RunnerSetup::registerPlugins(plugins, window);

    int status = 0;
    {
        ServicesConfig config;
        config.plugins = &plugins;
        App application(window, config);
        QObject::connect(&bus, &ApplicationBus::activateRequested, &bus, [&application] { application.activate({}); });
        QObject::connect(&bus, &ApplicationBus::openRequested, &bus,
                         [&application](const QStringList &uris) { application.activate(uris); });
        auto startup = application.entry(link);
        status = app.exec();
        // The window and its QML go first; the services they used follow with the App.
        delete window;
    }
    return status;
}
