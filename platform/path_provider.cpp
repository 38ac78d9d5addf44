/*
 * Maps each getter to one QStandardPaths location through ensured(), which checks on every call
 * that the folder exists.
 */
#include "platform/path_provider.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString ensured(QStandardPaths::StandardLocation loc)
{
    const QString path = QStandardPaths::writableLocation(loc);
    // An empty path means Qt knows no such location and goes back to the caller unchanged; mkpath
    // also makes missing parents.
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}
}

QString PathProvider::applicationSupportDir() const
{
    return ensured(QStandardPaths::AppDataLocation);
}

QString PathProvider::documentsDir() const
{
    return ensured(QStandardPaths::DocumentsLocation);
}

QString PathProvider::downloadsDir() const
{
    return ensured(QStandardPaths::DownloadLocation);
}

QString PathProvider::musicDir() const
{
    return ensured(QStandardPaths::MusicLocation);
}

QString PathProvider::cacheDir() const
{
    return ensured(QStandardPaths::CacheLocation);
}

QString PathProvider::configDir() const
{
    return ensured(QStandardPaths::AppConfigLocation);
}
