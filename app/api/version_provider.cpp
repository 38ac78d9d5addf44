#include "api/version_provider.h"

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

QCoro::Task<std::optional<VersionBo>> VersionProvider::checkUpdate()
{
    Converter<VersionBo> converter = whole<VersionBo>();
    const QString path = QStringLiteral("/home/getVersion");
    co_return co_await postModel<VersionBo>(std::move(converter), path);
}
