/*
 * Decodes the version answer; type is required and must be a whole number, while web and text may
 * be absent.
 */
#include "bo/version_bo.h"

#include "bo/json_reader.h"

Result<VersionBo> VersionBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "VersionBo");
    VersionBo v;
    v.type = r.integer("type");
    v.web = r.optText("web");
    v.text = r.optText("text");
    if (!r.ok())
        return Result<VersionBo>::fail(r.error());
    return Result<VersionBo>::ok(v);
}
