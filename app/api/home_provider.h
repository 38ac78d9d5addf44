#pragma once

#include "api/base_api_provider.h"
#include "bo/home_module.h"

class HomeProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    QCoro::Task<std::optional<QList<HomeModule>>> home();
    // The modules of the last answer kept, to draw before the fresh one comes.
    std::optional<QList<HomeModule>> lastHome() const;
};
