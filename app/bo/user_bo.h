/*
 * Holds a user as a value that converts to and from JSON; QML sees only the id, name and photos.
 */
#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// The signed-in user.
class UserBo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString photos MEMBER photos)
public:
    QString id;
    QString name;
    QString photos;
    // This and the fields below may be absent, which is kept distinct from empty text or 0.
    std::optional<QString> sex;
    std::optional<qint64> vip;
    std::optional<QString> homedown;
    std::optional<QString> membertime;
    std::optional<QString> songcount;

    static Result<UserBo> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // The keys of toJson in their order.
    static QStringList jsonKeys();
    QString toString() const;
    // Compares all fields, so a change in songcount alone makes two users differ.
    bool operator==(const UserBo &) const = default;
};

Q_DECLARE_METATYPE(UserBo)
