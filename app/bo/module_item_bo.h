#pragma once

#include "bo/jump_bo.h"

// One item of a home block: a banner picture, a singer, an album or a song tile.
class ModuleItemBo
{
    Q_GADGET
public:
    std::optional<QString> photos;
    std::optional<QString> text;
    std::optional<QString> msg;
    std::optional<JumpBo> data;

    static Result<ModuleItemBo> fromJson(const QJsonObject &json);
    QString toString() const;
};

Q_DECLARE_METATYPE(ModuleItemBo)
