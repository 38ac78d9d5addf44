/*
 * Decodes a search answer; both lists must be present, though they may be empty, and one bad entry
 * fails the whole result.
 */
#include "bo/search_bo.h"

#include "bo/json_reader.h"

Result<SearchBo> SearchBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "SearchBo");
    SearchBo s;
    s.list = r.list<SongBo>("list");
    s.singer = r.list<SingerBo>("singer");
    if (!r.ok())
        return Result<SearchBo>::fail(r.error());
    return Result<SearchBo>::ok(s);
}
