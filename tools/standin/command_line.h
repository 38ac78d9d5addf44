#pragma once

#include <QString>
#include <QStringList>

// What varuno-standin was asked to do.
struct CommandLine
{
    enum class Command { Serve, Scan, Confirm, ExportCatalogue, Help };

    Command command = Command::Serve;
    int port = 8765;
    int wsPort = 2345;
    QString dataDir; // empty: the user's data location
    QString mediaDir; // empty: <data>/content
    bool reset = false;
    bool autoSignIn = false;
    QString signInUser = QStringLiteral("7");
    int codeLifetimeSec = 300;
    QStringList faults; // --fault values
    QString versionAnswer; // JSON of the version answer
    QString code; // scan/confirm: the sign-in code (empty: the newest)
    QString exportPath;
    bool portGiven = false;
    bool skipScan = false;

    static CommandLine parse(const QStringList &arguments, QString &error);
    static const char *usage();
};
