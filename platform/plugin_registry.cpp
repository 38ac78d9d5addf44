/*
 * Holds name and object pairs in a list searched from the front. The pointers are guarded, so the
 * registry owns no plug-in and a destroyed one reads as null.
 */
#include "platform/plugin_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlugins, "varuno.platform")

void PluginRegistry::registerPlugin(const QString &name, QObject *plugin)
{
    for (auto &e : m_entries) {
        if (e.name == name) {
            qCWarning(lcPlugins) << "plug-in registered twice, replacing:" << name;
            // The entry keeps its place, so names() follows first registration.
            e.object = plugin;
            return;
        }
    }
    m_entries.append({name, plugin});
}

QObject *PluginRegistry::plugin(const QString &name) const
{
    for (const auto &e : m_entries) {
        if (e.name == name)
            return e.object.data();
    }
    return nullptr;
}

QStringList PluginRegistry::names() const
{
    QStringList out;
    for (const auto &e : m_entries)
        out << e.name;
    return out;
}
