#pragma once

#include "bo/module_item_bo.h"

#include <QList>

// The kinds of home blocks with their JSON values (numbers, and the text "unknown").
enum class HomeModuleType { banner, singer, album, song, certificate, unknown };
QString toString(HomeModuleType type);

// One block of the home screen.
class HomeModule
{
    Q_GADGET
public:
    QList<ModuleItemBo> content;
    std::optional<QString> title;
    HomeModuleType type = HomeModuleType::unknown;
    std::optional<JumpBo> more;

    static Result<HomeModule> fromJson(const QJsonObject &json);
    // Matches the JSON value exactly: the text "1" is not 1; no match is unknown.
    static Result<HomeModuleType> typeFromJson(const QJsonValue &value);
    QString toString() const;
};

Q_DECLARE_METATYPE(HomeModule)
