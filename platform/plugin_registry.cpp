#include "platform/plugin_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlugins, "varuno.platform")

namespace {
struct Entry
{
    QString name;
    QPointer<QObject> object;
};
QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}
}

void PluginRegistry::registerPlugin(const QString &name, QObject *plugin)
{
    for (auto &e : entries()) {
        if (e.name == name) {
            qCWarning(lcPlugins) << "plug-in registered twice, replacing:" << name;
            e.object = plugin;
            return;
        }
    }
    entries().append({name, plugin});
}

QObject *PluginRegistry::plugin(const QString &name)
{
    for (const auto &e : std::as_const(entries())) {
        if (e.name == name)
            return e.object.data();
    }
    return nullptr;
}

QStringList PluginRegistry::names()
{
    QStringList out;
    for (const auto &e : std::as_const(entries()))
        out << e.name;
    return out;
}

void PluginRegistry::clear()
{
    entries().clear();
}
