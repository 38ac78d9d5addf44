/*
 * Holds the decoded version answer; its two texts are optional, so a reader must check them before
 * use.
 */
#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// The answer of the version check.
class VersionBo
{
    Q_GADGET
public:
    qint64 type = 0;
    std::optional<QString> web;
    std::optional<QString> text;

    static Result<VersionBo> fromJson(const QJsonObject &json);
};

Q_DECLARE_METATYPE(VersionBo)
