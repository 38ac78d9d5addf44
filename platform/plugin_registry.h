#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The named channels between the runner and App: the runner registers each platform
// plug-in under its name and hands the registry to App, whose composition root gives each
// plug-in to the parts that use it. Nothing else crosses between the two.
class PluginRegistry
{
public:
    void registerPlugin(const QString &name, QObject *plugin);
    QObject *plugin(const QString &name) const;
    template<typename T>
    T *get(const char *name) const
    {
        return qobject_cast<T *>(plugin(QString::fromLatin1(name)));
    }
    // Names in registration order.
    QStringList names() const;

private:
    struct Entry
    {
        QString name;
        QPointer<QObject> object;
    };
    QList<Entry> m_entries;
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
