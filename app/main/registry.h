#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

// What routes and dialogs create (their controllers), found by type and an optional tag. An
// entry owned by a route or dialog is removed when its owner closes; the rest live until the
// registry goes with the composition root.
class Registry : public QObject
{
    Q_OBJECT
public:
    explicit Registry(QObject *parent = nullptr) : QObject(parent) {}
    ~Registry() override;

    using Factory = std::function<QObject *()>;
    // Told of an object just before the registry lets go of it.
    using OnRemove = std::function<void(QObject *)>;

    // Registers an object created by the caller; the registry takes ownership.
    template<typename T>
    T *put(T *object, const QString &tag = {}, const QString &owner = {}, OnRemove onRemove = {})
    {
        putObject(typeKey<T>(), tag, object, owner, std::move(onRemove));
        return object;
    }
    // Registers a builder; the object is created on the first find and kept afterwards.
    template<typename T>
    void lazyPut(std::function<T *()> builder, const QString &tag = {}, const QString &owner = {})
    {
        putFactory(
            typeKey<T>(), tag, [b = std::move(builder)]() -> QObject * { return b(); }, owner);
    }
    template<typename T>
    T *find(const QString &tag = {})
    {
        return static_cast<T *>(findObject(typeKey<T>(), tag));
    }
    template<typename T>
    bool isRegistered(const QString &tag = {}) const
    {
        return m_entries.contains(entryKey(typeKey<T>(), tag));
    }
    template<typename T>
    bool remove(const QString &tag = {})
    {
        return removeEntry(entryKey(typeKey<T>(), tag));
    }
    // Removes every entry the owner (a route or a dialog) created.
    int removeOwnedBy(const QString &owner);

private:
    template<typename T>
    static QString typeKey()
    {
        return QString::fromLatin1(T::staticMetaObject.className());
    }
    static QString entryKey(const QString &type, const QString &tag)
    {
        return tag.isEmpty() ? type : type + QLatin1Char('#') + tag;
    }
    struct Entry
    {
        std::unique_ptr<QObject, void (*)(QObject *)> object{nullptr, [](QObject *o) { delete o; }};
        Factory factory;
        QString owner;
        OnRemove onRemove;
    };
    void putObject(const QString &type, const QString &tag, QObject *object, const QString &owner, OnRemove onRemove);
    void putFactory(const QString &type, const QString &tag, Factory factory, const QString &owner);
    QObject *findObject(const QString &type, const QString &tag);
    bool removeEntry(const QString &key);

    QHash<QString, std::shared_ptr<Entry>> m_entries;
};
