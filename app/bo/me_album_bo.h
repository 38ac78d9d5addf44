#pragma once

#include "bo/album_bo.h"
#include "bo/user_bo.h"

#include <QList>

// One group of the user's albums on the personal page.
class MeAlbumBo
{
    Q_GADGET
public:
    QList<AlbumBo> list;
    QString text;
    std::optional<qint64> type;

    static Result<MeAlbumBo> fromJson(const QJsonObject &json);
    QString toString() const;
};

// The personal page's content, put together by the client.
class MeBo
{
    Q_GADGET
public:
    UserBo user;
    QList<MeAlbumBo> albums;
};

Q_DECLARE_METATYPE(MeAlbumBo)
Q_DECLARE_METATYPE(MeBo)
