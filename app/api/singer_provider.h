/*
 * Looks up singers by a text and one singer by id; either yields nothing on failure.
 */
#pragma once

#include "api/base_api_provider.h"
#include "bo/singer_detail_bo.h"

class SingerProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    QCoro::Task<std::optional<QList<SingerBo>>> singers(QString str);
    QCoro::Task<std::optional<SingerDetailBo>> singer(QString id);
};
