#include "version_provider.h"

QCoro::Task<std::optional<VersionBo>> VersionProvider::checkUpdate()
{
    co_return co_await postModel<VersionBo>(whole<VersionBo>(), QStringLiteral("/home/getVersion"));
}
