/*
 * Turns one block of the home page from JSON into a typed module. Bad items in its content are
 * dropped, while a missing type or an unreadable "more" object fails the module. A type the
 * program does not know is no failure: it becomes unknown, so newer kinds still decode.
 */
#include "bo/home_module.h"

#include "bo/json_reader.h"

QString toString(HomeModuleType type)
{
    switch (type) {
    case HomeModuleType::banner:
        return QStringLiteral("HomeModuleType.banner");
    case HomeModuleType::singer:
        return QStringLiteral("HomeModuleType.singer");
    case HomeModuleType::album:
        return QStringLiteral("HomeModuleType.album");
    case HomeModuleType::song:
        return QStringLiteral("HomeModuleType.song");
    case HomeModuleType::certificate:
        return QStringLiteral("HomeModuleType.certificate");
    case HomeModuleType::unknown:
        return QStringLiteral("HomeModuleType.unknown");
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new enumerator lacks a case.
    return {};
}

Result<HomeModuleType> HomeModule::typeFromJson(const QJsonValue &value)
{
    // Only an absent or null type is an error; a value of the wrong kind falls through to unknown.
    if (value.isUndefined() || value.isNull())
        return Result<HomeModuleType>::fail(
            QStringLiteral("A value must be provided. Supported values: 1, 2, 3, 4, 5, unknown"));
    if (value.isDouble()) {
        const double d = value.toDouble();
        const HomeModuleType kinds[] = {HomeModuleType::banner, HomeModuleType::singer, HomeModuleType::album,
                                        HomeModuleType::song, HomeModuleType::certificate};
        for (int i = 0; i < 5; ++i) {
            // The number must match exactly: 2 gives singer, while 2.5, 0 and 6 give unknown, as
            // does the string "2".
            if (d == double(i + 1))
                return Result<HomeModuleType>::ok(kinds[i]);
        }
    }
    return Result<HomeModuleType>::ok(HomeModuleType::unknown);
}

Result<HomeModule> HomeModule::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "HomeModule");
    HomeModule m;
    // A bad item is left out; the rest of the module still shows.
    m.content = r.listKeepingGood<ModuleItemBo>("content");
    m.title = r.optText("title");
    const auto type = typeFromJson(json.value(QStringLiteral("type")));
    // The failure is handed to the reader, so the single check at the end covers it together with
    // the reader's own errors.
    if (!type.isOk())
        r.fail(type.error());
    else
        m.type = type.value();
    // "more" counts only when it is an object; anything else leaves it absent.
    const QJsonValue more = json.value(QStringLiteral("more"));
    // Skipped once something has failed, so the earlier error is the one reported.
    if (more.isObject() && r.ok()) {
        const auto jump = JumpBo::fromJson(more.toObject());
        if (!jump.isOk())
            r.fail(QStringLiteral("HomeModule.more: ") + jump.error());
        else
            m.more = jump.value();
    }
    if (!r.ok())
        return Result<HomeModule>::fail(r.error());
    return Result<HomeModule>::ok(m);
}

QString HomeModule::toString() const
{
    // The leading :: picks the free function for the type; inside this method the plain name would
    // find the member, which takes no argument.
    return QStringLiteral("HomeModule{type: %1, title: %2, items: %3}")
        .arg(::toString(type), title.value_or(QStringLiteral("null")))
        .arg(content.size());
}
