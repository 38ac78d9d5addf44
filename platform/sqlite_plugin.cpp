/*
 * Checks at construction that Qt's QSQLITE driver can be found. A missing driver is only logged,
 * so callers learn of it through isAvailable().
 */
#include "platform/sqlite_plugin.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>

Q_LOGGING_CATEGORY(lcSqlite, "varuno.sqlite")

SqlitePlugin::SqlitePlugin(QObject *parent) : QObject(parent)
{
#if defined(Q_OS_WIN)
    // Windows builds ship "sqlite3.dll" beside the program.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
#endif
    if (!isAvailable())
        qCWarning(lcSqlite) << "the SQLite driver is missing";
}

bool SqlitePlugin::isAvailable() const
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
}
