#pragma once

#include "bo/jump_bo.h"

// One item of a home block: a banner picture, a singer, an album or a song tile.
class ModuleItemBo
{
    Q_GADGET
    Q_PROPERTY(QString photos READ photosText)
    Q_PROPERTY(QString text READ textText)
    Q_PROPERTY(QString msg READ msgText)
    Q_PROPERTY(bool hasData READ hasData)
public:
    std::optional<QString> photos;
    std::optional<QString> text;
    std::optional<QString> msg;
    std::optional<JumpBo> data;

    static Result<ModuleItemBo> fromJson(const QJsonObject &json);
    QString toString() const;

    QString photosText() const { return photos.value_or(QString()); }
    QString textText() const { return text.value_or(QString()); }
    QString msgText() const { return msg.value_or(QString()); }
    bool hasData() const { return data.has_value(); }
    bool operator==(const ModuleItemBo &) const = default;
};

Q_DECLARE_METATYPE(ModuleItemBo)
