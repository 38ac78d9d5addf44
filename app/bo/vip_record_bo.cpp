/*
 * Decodes one purchase; all three fields are required, and now must be a whole number, not true or
 * false.
 */
#include "bo/vip_record_bo.h"

#include "bo/json_reader.h"

Result<VipRecordBo> VipRecordBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "VipRecordBo");
    VipRecordBo v;
    v.id = r.text("id");
    v.name = r.text("name");
    v.now = r.integer("now");
    if (!r.ok())
        return Result<VipRecordBo>::fail(r.error());
    return Result<VipRecordBo>::ok(v);
}
