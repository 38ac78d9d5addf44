#pragma once

#include "standin/catalogue.h"
#include "standin/envelope.h"
#include "standin/state_store.h"

#include <QJsonObject>

// The endpoints anyone may call: home, versions, songs, search, singers, albums.
class CatalogueApi
{
public:
    CatalogueApi(const Catalogue &catalogue, StateStore &store);

    // Empty object: the path is not one of these endpoints.
    QJsonObject answer(const ApiCall &call) const;

private:
    QJsonObject home(const ApiCall &call) const;
    QJsonObject songDetail(const ApiCall &call) const;
    QJsonObject share(const ApiCall &call) const;
    QJsonObject newSongs(const ApiCall &call) const;
    QJsonObject search(const ApiCall &call) const;
    QJsonObject singers(const ApiCall &call) const;
    QJsonObject singer(const ApiCall &call) const;
    QJsonObject album(const ApiCall &call) const;
    QJsonObject albumGroup(const ApiCall &call) const;
    QJsonObject badRequest() const;

    const Catalogue &m_catalogue;
    StateStore &m_store;
};
