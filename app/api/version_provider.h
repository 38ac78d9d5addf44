#pragma once

#include "base_api_provider.h"
#include "version_bo.h"

class VersionProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    QCoro::Task<std::optional<VersionBo>> checkUpdate();
};
