#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

class SingerBo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString photos MEMBER photos)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString id;
    QString photos;
    QString name;
    std::optional<QString> resume;

    static Result<SingerBo> fromJson(const QJsonObject &json);
    QString toString() const;
    bool operator==(const SingerBo &) const = default;
};

Q_DECLARE_METATYPE(SingerBo)
