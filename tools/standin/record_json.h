#pragma once

#include "standin/catalogue.h"
#include "standin/state_store.h"

#include <QJsonArray>
#include <QJsonObject>

// The JSON forms of the records, as the client decodes them: identifiers as text, "ids"
// as a number, counts and flags that the client keeps as text sent as text.
class RecordJson
{
public:
    RecordJson(const Catalogue &catalogue, const StateStore &store, const QString &baseUrl, const QString &userId);

    QString content(const QString &path) const;
    QJsonObject song(const SongEntry &song) const;
    QJsonArray songs(const QStringList &ids) const;
    QJsonObject songDetail(const SongEntry &song) const;
    QJsonObject singer(const SingerEntry &singer) const;
    QJsonObject album(const AlbumEntry &album) const;
    QJsonObject personalAlbum(const StateStore::PersonalAlbum &album) const;
    QJsonObject user(const StateStore::User &user) const;
    bool isMember() const;

private:
    const Catalogue &m_catalogue;
    const StateStore &m_store;
    QString m_baseUrl;
    QString m_userId;
};
