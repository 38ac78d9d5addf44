/*
 * Sends a search text and yields the decoded answer, or nothing on failure.
 */
#pragma once

#include "api/base_api_provider.h"
#include "bo/search_bo.h"

class SearchProvider : public BaseApiProvider
{
    Q_OBJECT
public:
    using BaseApiProvider::BaseApiProvider;
    QCoro::Task<std::optional<SearchBo>> search(QString str);
};
