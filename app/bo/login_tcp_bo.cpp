#include "bo/login_tcp_bo.h"

#include "bo/json_reader.h"

Result<LoginTcpBo> LoginTcpBo::fromJson(const QJsonObject &json)
{
    JsonReader r(json, "LoginTcpBo");
    LoginTcpBo m;
    m.type = r.integer("type");
    m.content = r.optAny("content");
    if (!r.ok())
        return Result<LoginTcpBo>::fail(r.error());
    return Result<LoginTcpBo>::ok(m);
}
