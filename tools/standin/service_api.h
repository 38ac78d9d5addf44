#pragma once

#include "standin/account_api.h"
#include "standin/catalogue_api.h"
#include "standin/http_answer.h"

// The POST API: checks the envelope of a request, finds who sends it, and hands the body
// to the endpoint group that owns the path.
class ServiceApi
{
public:
    ServiceApi(const Catalogue &catalogue, StateStore &store);

    bool handles(const QString &path) const;
    HttpAnswer answer(const QString &path, const QByteArray &body, const QString &baseUrl) const;

private:
    const Catalogue &m_catalogue;
    StateStore &m_store;
    CatalogueApi m_catalogueApi;
    AccountApi m_accountApi;
};
