#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QtQml/qqmlregistration.h>
#include <concepts>
#include <functional>

// A list model over records that are gadgets: one role per property of the record, named as
// the property, plus "record" for the whole value. Views bind to roles; C++ keeps the list.
class RecordListModelBase : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    static constexpr int RecordRole = Qt::UserRole;
    static constexpr int FirstPropertyRole = Qt::UserRole + 1;

    int count() const { return rowCount(); }
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The whole record of a row, or an invalid value outside the list.
    Q_INVOKABLE QVariant get(int row) const;

    // The role of a property of the record (-1 when it has none).
    int roleOf(const QByteArray &name) const;

Q_SIGNALS:
    void countChanged();

protected:
    RecordListModelBase(const QMetaObject &record, QObject *parent);
    virtual const void *gadgetAt(int row) const = 0;
    virtual QVariant recordAt(int row) const = 0;
    // Roles computed by a subclass, numbered after the record's own.
    virtual QHash<int, QByteArray> extraRoleNames() const { return {}; }
    virtual QVariant extraData(int, int) const { return {}; }
    int firstExtraRole() const { return FirstPropertyRole + m_record.propertyCount(); }
    // Whether two records show the same in every property.
    bool samePropertiesAs(const void *a, const void *b) const;

private:
    const QMetaObject &m_record;
};

// The list behind a view, changed row by row: a changed row is one dataChanged, a removed row
// one rowsRemoved. sync() turns a whole new list into those steps by the records' keys.
template<typename T>
class RecordListModel : public RecordListModelBase
{
public:
    using KeyOf = std::function<QString(const T &)>;

    explicit RecordListModel(KeyOf keyOf, QObject *parent = nullptr)
        : RecordListModelBase(T::staticMetaObject, parent), m_keyOf(std::move(keyOf))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    const QList<T> &items() const { return m_items; }
    const T &at(int row) const { return m_items.at(row); }
    QString keyAt(int row) const { return m_keyOf(m_items.at(row)); }

    int indexOf(const QString &key) const
    {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_keyOf(m_items.at(i)) == key)
                return i;
        }
        return -1;
    }

    // A different list altogether (a new album, a new search); alongside runs inside the reset,
    // for what a subclass keeps per row.
    void reset(QList<T> items, const std::function<void()> &alongside = {})
    {
        const int before = int(m_items.size());
        beginResetModel();
        m_items = std::move(items);
        if (alongside)
            alongside();
        endResetModel();
        if (before != m_items.size())
            Q_EMIT countChanged();
    }

    void insert(int row, const T &item)
    {
        beginInsertRows({}, row, row);
        m_items.insert(row, item);
        endInsertRows();
        Q_EMIT countChanged();
    }
    void append(const T &item) { insert(int(m_items.size()), item); }

    void removeAt(int row)
    {
        beginRemoveRows({}, row, row);
        m_items.removeAt(row);
        endRemoveRows();
        Q_EMIT countChanged();
    }

    void replace(int row, const T &item)
    {
        m_items[row] = item;
        const QModelIndex i = index(row);
        Q_EMIT dataChanged(i, i);
    }

    // Tells the views that computed roles of a row changed.
    void touch(int row, const QList<int> &roles)
    {
        const QModelIndex i = index(row);
        Q_EMIT dataChanged(i, i, roles);
    }

    // Brings the model to the new list in the fewest row steps, matching rows by key. Rows
    // whose key appears twice are matched in order.
    void sync(const QList<T> &next)
    {
        QHash<QString, int> wanted;
        for (const T &n : next)
            wanted[m_keyOf(n)] += 1;
        // Rows that leave, from the end so the row numbers stay right.
        QHash<QString, int> kept;
        for (int i = int(m_items.size()) - 1; i >= 0; --i) {
            const QString key = m_keyOf(m_items.at(i));
            if (!wanted.contains(key))
                removeAt(i);
        }
        for (int i = 0; i < m_items.size();) {
            const QString key = m_keyOf(m_items.at(i));
            if (++kept[key] > wanted.value(key))
                removeAt(i);
            else
                ++i;
        }
        for (int i = 0; i < next.size(); ++i) {
            if constexpr (std::equality_comparable<T>) {
                // Most rows of a list given again are where they were and as they were.
                if (i < m_items.size() && m_items.at(i) == next.at(i))
                    continue;
            }
            const QString key = m_keyOf(next.at(i));
            int found = -1;
            for (int j = i; j < m_items.size(); ++j) {
                if (m_keyOf(m_items.at(j)) == key) {
                    found = j;
                    break;
                }
            }
            if (found < 0) {
                insert(i, next.at(i));
                continue;
            }
            if (found != i) {
                beginMoveRows({}, found, found, {}, i);
                m_items.move(found, i);
                endMoveRows();
            }
            if (!samePropertiesAs(&m_items.at(i), &next.at(i)))
                replace(i, next.at(i));
            else
                m_items[i] = next.at(i);
        }
    }

protected:
    const void *gadgetAt(int row) const override { return &m_items.at(row); }
    QVariant recordAt(int row) const override { return QVariant::fromValue(m_items.at(row)); }

private:
    KeyOf m_keyOf;
    QList<T> m_items;
};
