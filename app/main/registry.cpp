/*
 * Keeps QObjects and builders in one hash, keyed by type name and tag. The first registration of a
 * key wins, and a lookup runs the stored builder if no object exists yet. Removal by key or by
 * owner takes the entry out, calls its callback and defers the deletion, while the destructor
 * deletes at once.
 */
#include "main/registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRegistry, "varuno.registry")

Registry::~Registry()
{
    // Everything left goes now, each told first, while what it uses still exists.
    const QStringList keys = m_entries.keys();
    // A callback may change the hash, so the loop walks a copy of the keys; one that is already
    // gone gives a null entry here.
    for (const QString &k : keys) {
        auto entry = m_entries.take(k);
        if (entry && entry->object && entry->onRemove)
            entry->onRemove(entry->object.get());
    }
}

void Registry::putObject(const QString &type, const QString &tag, QObject *object, const QString &owner,
                         OnRemove onRemove)
{
    const QString key = entryKey(type, tag);
    if (m_entries.contains(key)) {
        // Keep the first instance: controllers already bound to it must not lose their state.
        qCDebug(lcRegistry) << "already registered, keeping the existing instance:" << key;
        if (object && object != m_entries.value(key)->object.get())
            delete object;
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->object.reset(object);
    entry->owner = owner;
    entry->onRemove = std::move(onRemove);
    m_entries.insert(key, entry);
}

void Registry::putFactory(const QString &type, const QString &tag, Factory factory, const QString &owner)
{
    const QString key = entryKey(type, tag);
    if (m_entries.contains(key))
        return;
    auto entry = std::make_shared<Entry>();
    entry->factory = std::move(factory);
    entry->owner = owner;
    m_entries.insert(key, entry);
}

QObject *Registry::findObject(const QString &type, const QString &tag)
{
    const QString key = entryKey(type, tag);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        qCWarning(lcRegistry) << "nothing registered as" << key;
        return nullptr;
    }
    // This shared copy keeps the entry alive if the builder changes the hash and invalidates the
    // iterator. A builder that returned null is called again on the next find.
    auto entry = it.value();
    if (!entry->object && entry->factory)
        entry->object.reset(entry->factory());
    return entry->object.get();
}

bool Registry::removeEntry(const QString &key)
{
    // Taken out before the callback runs, so code it calls no longer finds the object.
    auto entry = m_entries.take(key);
    if (!entry)
        return false;
    if (entry->object) {
        if (entry->onRemove)
            entry->onRemove(entry->object.get());
        QObject *obj = entry->object.release();
        // Deferred: the object may be the one whose signal led here.
        obj->deleteLater();
    }
    return true;
}

int Registry::removeOwnedBy(const QString &owner)
{
    // Entries without an owner have an empty one, and a bulk removal must not match them.
    if (owner.isEmpty())
        return 0;
    // Collected first, since removeEntry() changes the hash.
    QStringList keys;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it.value()->owner == owner)
            keys << it.key();
    }
    for (const QString &k : keys)
        removeEntry(k);
    return int(keys.size());
}
