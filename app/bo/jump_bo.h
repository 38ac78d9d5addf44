#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// A navigation target sent by the server; the fields that are set decide where it leads.
class JumpBo
{
    Q_GADGET
public:
    std::optional<QString> newsong, singer, vip, groupid, albumid, singerid, songid, songIds, weburl, url;

    static Result<JumpBo> fromJson(const QJsonObject &json);
    QString toString() const;
    bool operator==(const JumpBo &) const = default;
};

Q_DECLARE_METATYPE(JumpBo)
