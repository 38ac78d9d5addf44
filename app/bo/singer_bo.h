/*
 * Holds one singer as a plain value that QML can read through its properties and that is filled by
 * fromJson.
 */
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
    Q_PROPERTY(QString resumeText READ resumeText)
public:
    QString id;
    QString photos;
    QString name;
    /* Unset when the server sent none; resumeText shows QML an empty string then. */
    std::optional<QString> resume;
    QString resumeText() const { return resume.value_or(QString()); }

    static Result<SingerBo> fromJson(const QJsonObject &json);
    QString toString() const;
    /* An unset resume and an empty one compare as different. */
    bool operator==(const SingerBo &) const = default;
};

Q_DECLARE_METATYPE(SingerBo)
