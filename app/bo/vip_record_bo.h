/*
 * Holds one purchase as a value for QML, which sees the number in now only as the flag current.
 */
#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One membership purchase.
class VipRecordBo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool current READ current)
public:
    QString id;
    QString name;
    // Only 1 counts as current; 0, 2 or any other number does not.
    qint64 now = 0;
    // The membership in force.
    bool current() const { return now == 1; }
    bool operator==(const VipRecordBo &) const = default;

    static Result<VipRecordBo> fromJson(const QJsonObject &json);
};

Q_DECLARE_METATYPE(VipRecordBo)
