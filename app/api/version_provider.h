/*
 * Asks the service for its version record, with no fields sent.
 */
#pragma once

#include "api/base_api_provider.h"
#include "bo/version_bo.h"

class VersionProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    QCoro::Task<std::optional<VersionBo>> checkUpdate();
};
