#pragma once

#include "standin/catalogue.h"
#include "standin/envelope.h"
#include "standin/state_store.h"

#include <QJsonObject>

// The endpoints that act for the signed-in user: likes, personal albums, favourite marks,
// user details and membership. Without a valid session every one answers code 11, except
// the like test, which simply says "not liked".
class AccountApi
{
public:
    AccountApi(const Catalogue &catalogue, StateStore &store);

    // Empty object: the path is not one of these endpoints.
    QJsonObject answer(const ApiCall &call) const;

private:
    QJsonObject isLike(const ApiCall &call) const;
    QJsonObject download(const ApiCall &call) const;
    QJsonObject favourite(const ApiCall &call, bool on) const;
    QJsonObject createdAlbums(const ApiCall &call) const;
    QJsonObject userAlbums(const ApiCall &call) const;
    QJsonObject addAlbum(const ApiCall &call) const;
    QJsonObject deleteAlbum(const ApiCall &call) const;
    QJsonObject addSong(const ApiCall &call) const;
    QJsonObject unlike(const ApiCall &call) const;
    QJsonObject removeSong(const ApiCall &call) const;
    QJsonObject userInfo(const ApiCall &call) const;
    QJsonObject memberSongs(const ApiCall &call) const;
    QJsonObject purchases(const ApiCall &call) const;

    // Whether albumId names an album this user may change the songs of.
    bool ownsAlbum(const QString &userId, const QString &albumId) const;
    QJsonObject fail(const char *code, const char *message) const;

    const Catalogue &m_catalogue;
    StateStore &m_store;
};
