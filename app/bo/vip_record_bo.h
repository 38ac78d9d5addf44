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
public:
    QString id;
    QString name;
    qint64 now = 0;

    static Result<VipRecordBo> fromJson(const QJsonObject &json);
};

Q_DECLARE_METATYPE(VipRecordBo)
