/*
 * Decodes one item of a home block, whose fields are all optional, and prints its text for logs.
 */
#include "bo/module_item_bo.h"

#include "bo/json_reader.h"

Result<ModuleItemBo> ModuleItemBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "ModuleItemBo");
    ModuleItemBo m;
    m.photos = r.optText("photos");
    m.text = r.optText("text");
    m.msg = r.optText("msg");
    // A present "data" must be an object.
    m.data = r.optRecord<JumpBo>("data");
    // A bad field inside data fails the item too, with a message such as: ModuleItemBo.data:
    // JumpBo: field "url" must be text.
    if (!r.ok())
        return Result<ModuleItemBo>::fail(r.error());
    return Result<ModuleItemBo>::ok(m);
}

QString ModuleItemBo::toString() const
{
    return QStringLiteral("ModuleItemBo{text: %1}").arg(text.value_or(QStringLiteral("null")));
}
