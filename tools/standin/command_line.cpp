/*
 * Turns the argument list into a filled CommandLine and holds the help text. An optional command
 * word, with at most one operand, has to come before the options; a single loop then reads the
 * options, using two small helpers to take and check their values. The first error stops the
 * reading. Callers must test the error before using the result, since a partly filled one is
 * returned even then.
 */
#include "standin/command_line.h"

// The defaults named in this text repeat the field initialisers of CommandLine (8765, 2345, user
// 7), so change both together.
const char *CommandLine::usage()
{
    return "usage: varuno-standin [options]                 run the service\n"
           "       varuno-standin scan [CODE] [--user ID]   play the phone: scan a sign-in code\n"
           "       varuno-standin confirm [CODE]            play the phone: confirm the sign-in\n"
           "       varuno-standin export-catalogue FILE     write the catalogue's Mongolian texts\n"
           "options:\n"
           "  --port N            HTTP port on 127.0.0.1 (default 8765; 0 picks a free one)\n"
           "  --ws-port N         sign-in WebSocket port (default 2345; 0 picks a free one)\n"
           "  --data DIR          state and generated content (default: the user's data folder)\n"
           "  --media DIR         generated content only (default: DIR/content); may be shared\n"
           "  --reset             forget users, likes, albums, favourites and purchases first\n"
           "  --auto-sign-in      scan every sign-in code after 3 s and confirm it after 6 s\n"
           "  --sign-in-user ID   the user that scans (default 7)\n"
           "  --code-lifetime S   replace a code nobody scanned after S seconds (0: never)\n"
           "  --fault SPEC        PATH:delay=MS,error=CODE,msg=TEXT,status=N,body=empty|not-json,\n"
           "                      drop,truncate=BYTES,stall=BYTES,times=N   or a JSON object;\n"
           "                      PATH may end in * to cover every path under it\n"
           "  --version-answer J  the version check's answer, e.g. '{\"type\":1,\"web\":\"http://...\"}'\n"
           "scan/confirm talk to a running service: --port N, else the one that --data DIR\n"
           "last started, else 8765. confirm --skip-scan confirms a code nobody scanned.\n";
}

// The list must not hold the program's name, which would be taken for a command. The error must be
// empty on entry, because the option loop runs only while it is.
CommandLine CommandLine::parse(const QStringList &arguments, QString &error)
{
    CommandLine line;
    QStringList args = arguments;
    if (!args.isEmpty() && !args.first().startsWith(u'-')) {
        const QString command = args.takeFirst();
        if (command == u"scan")
            line.command = Command::Scan;
        else if (command == u"confirm")
            line.command = Command::Confirm;
        else if (command == u"export-catalogue")
            line.command = Command::ExportCatalogue;
        else {
            error = QStringLiteral("unknown command \"%1\"").arg(command);
            return line;
        }
        // In "scan 1234 --user 8" the word 1234 is the code. In "scan --user 8" the next word
        // starts with a dash, so the code stays empty.
        if (!args.isEmpty() && !args.first().startsWith(u'-')) {
            if (line.command == Command::ExportCatalogue)
                line.exportPath = args.takeFirst();
            else
                line.code = args.takeFirst();
        }
    }
    // Moves the caller's index onto the value, so that the loop's own ++i then steps past it. At
    // the end of the list the index stays put and the error is set.
    auto value = [&](qsizetype &i, const QString &name) -> QString {
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return {};
        }
        return args.at(++i);
    };
    auto number = [&](qsizetype &i, const QString &name, int max) -> int {
        bool ok = false;
        const int n = value(i, name).toInt(&ok);
        // The first test keeps the "needs a value" message, which a failed toInt() would otherwise
        // overwrite. With a maximum of 65535, both 65536 and "abc" are refused.
        if (error.isEmpty() && (!ok || n < 0 || n > max))
            error = QStringLiteral("%1 needs a number from 0 to %2").arg(name).arg(max);
        return n;
    };
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        // A reference into args stays valid here because nothing in this loop changes the list;
        // the helpers only move the index.
        const QString &arg = args.at(i);
        if (arg == u"--port") {
            // portGiven tells an explicit "--port 8765" from the untouched default, a difference
            // the port number alone cannot show.
            line.port = number(i, arg, 65535);
            line.portGiven = true;
        } else if (arg == u"--ws-port")
            line.wsPort = number(i, arg, 65535);
        else if (arg == u"--data")
            line.dataDir = value(i, arg);
        else if (arg == u"--media")
            line.mediaDir = value(i, arg);
        else if (arg == u"--reset")
            line.reset = true;
        else if (arg == u"--auto-sign-in")
            line.autoSignIn = true;
        else if (arg == u"--sign-in-user" || arg == u"--user")
            line.signInUser = value(i, arg);
        else if (arg == u"--code-lifetime")
            line.codeLifetimeSec = number(i, arg, 86400);
        else if (arg == u"--fault")
            line.faults.append(value(i, arg));
        else if (arg == u"--version-answer")
            line.versionAnswer = value(i, arg);
        else if (arg == u"--skip-scan")
            line.skipScan = true;
        else if (arg == u"--help" || arg == u"-h")
            line.command = Command::Help;
        else
            error = QStringLiteral("unknown option \"%1\"").arg(arg);
    }
    // Checked after the options because --help replaces the command: "export-catalogue --help"
    // passes without a file name.
    if (error.isEmpty() && line.command == Command::ExportCatalogue && line.exportPath.isEmpty())
        error = QStringLiteral("export-catalogue needs a file name");
    return line;
}
