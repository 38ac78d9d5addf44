#pragma once

#include "standin/http_answer.h"

#include <QUrlQuery>

#include <functional>

class Catalogue;
class StateStore;

// The service's web pages under /web/: help, agreement, privacy, home with the membership
// shop (#/select/prize/<userid>), downloads and shared songs.
class WebPages
{
public:
    WebPages(const Catalogue &catalogue, StateStore &store, const QString &fontDir,
             std::function<QJsonObject(const QString &)> songJson);

    HttpAnswer answer(const QByteArray &method, const QString &path, const QUrlQuery &query,
                      const QByteArray &body) const;

private:
    HttpAnswer buy(const QByteArray &body) const;

    const Catalogue &m_catalogue;
    StateStore &m_store;
    QString m_fontDir;
    std::function<QJsonObject(const QString &)> m_songJson;
};
