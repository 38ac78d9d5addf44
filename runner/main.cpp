#include "app.h"
#include "runner_setup.h"

#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    RunnerSetup::configureApplication(app);

    QQuickView *window = RunnerSetup::createMainWindow();
    RunnerSetup::registerPlugins(window);

    auto startup = App::entry(window);
    const int status = app.exec();
    delete window;
    return status;
}
