#pragma once

#include "bo/module_item_bo.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class HomeModuleTypeEnum : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeModuleType)
    QML_UNCREATABLE("an enumeration")
public:
    // The kinds of home blocks with their JSON values (numbers, and the text "unknown").
    enum Value {
        banner,
        singer,
        album,
        song,
        certificate,
        unknown,
        // QML reads only capitalised names.
        Banner = banner,
        Singer = singer,
        Album = album,
        Song = song,
        Certificate = certificate,
        Unknown = unknown
    };
    Q_ENUM(Value)
};
using HomeModuleType = HomeModuleTypeEnum::Value;
QString toString(HomeModuleType type);

// One block of the home screen.
class HomeModule
{
    Q_GADGET
    Q_PROPERTY(QString title READ titleText)
    Q_PROPERTY(int type READ typeValue)
    Q_PROPERTY(bool hasMore READ hasMore)
    Q_PROPERTY(int itemCount READ itemCount)
public:
    QList<ModuleItemBo> content;
    std::optional<QString> title;
    HomeModuleType type = HomeModuleType::unknown;
    std::optional<JumpBo> more;

    static Result<HomeModule> fromJson(const QJsonObject &json);
    // Matches the JSON value exactly: the text "1" is not 1; no match is unknown.
    static Result<HomeModuleType> typeFromJson(const QJsonValue &value);
    QString toString() const;

    QString titleText() const { return title.value_or(QString()); }
    int typeValue() const { return int(type); }
    bool hasMore() const { return more.has_value(); }
    int itemCount() const { return int(content.size()); }
    bool operator==(const HomeModule &) const = default;
};

Q_DECLARE_METATYPE(HomeModule)
