#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The named channels between the runner and App: the runner registers each platform
// plug-in under its name, App looks it up. Nothing else crosses between the two.
class PluginRegistry
{
public:
    static void registerPlugin(const QString &name, QObject *plugin);
    static QObject *plugin(const QString &name);
    template<typename T>
    static T *get(const QString &name)
    {
        return qobject_cast<T *>(plugin(name));
    }
    // Names in registration order.
    static QStringList names();
    // Forgets every plug-in (tests start each case from nothing).
    static void clear();
};

namespace PluginName {
inline constexpr auto mediaSession = "media_session";
inline constexpr auto audioPlayer = "audio_player";
inline constexpr auto windowFrame = "window_frame";
inline constexpr auto packageInfo = "package_info";
inline constexpr auto pathProvider = "path_provider";
inline constexpr auto objectDatabase = "object_database";
inline constexpr auto sqlite = "sqlite";
inline constexpr auto urlOpener = "url_opener";
inline constexpr auto credentialStore = "credential_store";
}
