// varuno-standin: the local stand-in of the music service, for running and testing the
// client without the real one.

#include "standin/command_line.h"
#include "standin/control_client.h"
#include "standin/standin_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

namespace {

// Returns the exit code 1, so callers can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "varuno-standin: %s\n", qPrintable(message));
    return 1;
}

// Plays the phone's part in a sign-in by posting the code to a server that is already running.
// Scan also sends the user id; Confirm sends the code without it.
int phone(const CommandLine &line)
{
    quint16 port = line.portGiven ? quint16(line.port) : 0;
    // The port is looked up in order: the command line, then the data folder, then 8765. A given
    // port of 0 counts as not given.
    if (port == 0)
        port = ControlClient::portFromData(line.dataDir.isEmpty() ? StandinServer::defaultDataDir() : line.dataDir);
    if (port == 0)
        port = 8765;
    QJsonObject body{{"code", line.code}};
    if (line.command == CommandLine::Command::Scan)
        body.insert("userid", line.signInUser);
    if (line.skipScan)
        body.insert("skipScan", true);
    QString error;
    const bool scan = line.command == CommandLine::Command::Scan;
    ControlClient(port).post(scan ? QStringLiteral("sign-in/scan") : QStringLiteral("sign-in/confirm"), body, error);
    // The error text alone decides success here; the reply itself is not used.
    if (!error.isEmpty())
        return fail(error);
    std::puts(scan ? "scanned" : "confirmed");
    return 0;
}

// The catalogue is built before the file is opened, because opening for writing empties it: a
// failed build leaves an earlier export as it was.
int exportCatalogue(const QString &path)
{
    QString error;
    const auto catalogue = StandinServer::buildCatalogue(error);
    if (!catalogue)
        return fail(error);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(QJsonDocument(catalogue->textsToJson()).toJson(QJsonDocument::Indented));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varuno-standin"));
    QStringList arguments = app.arguments();
    // Drops the program name, so the parser sees only the real arguments.
    arguments.removeFirst();

    QString error;
    const CommandLine line = CommandLine::parse(arguments, error);
    if (!error.isEmpty()) {
        std::fputs(CommandLine::usage(), stderr);
        return fail(error);
    }
    switch (line.command) {
    case CommandLine::Command::Help:
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    case CommandLine::Command::Scan:
    case CommandLine::Command::Confirm:
        return phone(line);
    case CommandLine::Command::ExportCatalogue:
        return exportCatalogue(line.exportPath);
    // Serving is the one command that leaves the switch; the others return their exit code without
    // entering the event loop below.
    case CommandLine::Command::Serve:
        break;
    }

    // Declared after app, so it is destroyed before the application object it runs under.
    StandinServer server(line);
    if (!server.start(error))
        return fail(error);
    return app.exec();
}
