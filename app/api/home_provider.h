#pragma once

#include "base_api_provider.h"
#include "home_module.h"

class HomeProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    QCoro::Task<std::optional<QList<HomeModule>>> home();
};
