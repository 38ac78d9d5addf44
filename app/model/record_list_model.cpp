/*
 * Maps a gadget's meta-object to model roles, so a record type needs no role code of its own.
 * Subclasses supply the rows through gadgetAt() and recordAt(), and may add computed roles behind
 * the properties.
 */
#include "model/record_list_model.h"

#include <QMetaProperty>

RecordListModelBase::RecordListModelBase(const QMetaObject &record, QObject *parent)
    : QAbstractListModel(parent), m_record(record)
{
}

QHash<int, QByteArray> RecordListModelBase::roleNames() const
{
    QHash<int, QByteArray> names;
    names.insert(RecordRole, QByteArrayLiteral("record"));
    // With three properties, the record is UserRole, the properties are UserRole + 1 to + 3, and
    // extra roles start at UserRole + 4.
    for (int i = 0; i < m_record.propertyCount(); ++i)
        names.insert(FirstPropertyRole + i, QByteArray(m_record.property(i).name()));
    names.insert(extraRoleNames());
    return names;
}

int RecordListModelBase::roleOf(const QByteArray &name) const
{
    const int i = m_record.indexOfProperty(name.constData());
    return i < 0 ? -1 : FirstPropertyRole + i;
}

QVariant RecordListModelBase::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == RecordRole)
        return recordAt(index.row());
    // Built-in roles such as DisplayRole give a negative number here and fall through to the empty
    // answer.
    const int property = role - FirstPropertyRole;
    if (property >= 0 && property < m_record.propertyCount())
        return m_record.property(property).readOnGadget(gadgetAt(index.row()));
    if (role >= firstExtraRole())
        return extraData(index.row(), role);
    return {};
}

QVariant RecordListModelBase::get(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return recordAt(row);
}

bool RecordListModelBase::samePropertiesAs(const void *a, const void *b) const
{
    for (int i = 0; i < m_record.propertyCount(); ++i) {
        const QMetaProperty p = m_record.property(i);
        // One differing property is enough for sync() to announce the row as changed.
        if (p.readOnGadget(a) != p.readOnGadget(b))
            return false;
    }
    return true;
}
