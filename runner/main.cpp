#include "main/app.h"
#include "main/app_link.h"
#include "runner/runner_setup.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    RunnerSetup::configureApplication(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Varuno: the desktop client of a Mongolian music streaming service.\n\n"
                       "A link opens its screen over the home screen, for example\n  varuno_pc %1:/album?id=12\n"
                       "Routes:\n  %2")
            .arg(QLatin1String(AppLink::scheme), AppLink::routes().join(QStringLiteral("\n  "))));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A screen to open, e.g. varuno:/singer?id=3."),
                                 QStringLiteral("[link]"));
    parser.process(app);

    std::optional<AppLink> link;
    if (!parser.positionalArguments().isEmpty()) {
        QString why;
        const QString text = parser.positionalArguments().constFirst();
        link = AppLink::parse(text, &why);
        if (!link)
            std::fprintf(stderr, "varuno_pc: ignoring the link \"%s\": %s\n", qPrintable(text), qPrintable(why));
    }

    QQuickView *window = RunnerSetup::createMainWindow();
    RunnerSetup::registerPlugins(window);

    int status = 0;
    {
        App application(window);
        auto startup = application.entry(link);
        status = app.exec();
        // The window and its QML go first; the services they used follow with the App.
        delete window;
    }
    return status;
}
