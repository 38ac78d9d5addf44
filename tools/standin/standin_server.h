#pragma once

#include "standin/catalogue.h"
#include "standin/command_line.h"
#include "standin/fault_table.h"
#include "standin/request_log.h"
#include "standin/state_store.h"

#include <QJsonObject>
#include <QObject>

#include <memory>
#include <optional>

class ControlApi;
class HttpFront;
class MediaBuilder;
class ServiceApi;
class SignInServer;
class WebPages;

// The whole service: catalogue, content, state, the HTTP port and the sign-in socket.
class StandinServer : public QObject
{
    Q_OBJECT

public:
    explicit StandinServer(const CommandLine &line, QObject *parent = nullptr);
    ~StandinServer() override;

    // Makes what is missing, listens, and prints one JSON line with the ports when ready.
    bool start(QString &error);
    QJsonObject describe() const;

    static std::optional<Catalogue> buildCatalogue(QString &error);
    static QString defaultDataDir();

private:
    QJsonObject userJson(const QString &userId) const;
    QJsonObject songJson(const QString &songId) const;

    CommandLine m_line;
    QString m_dataDir;
    QString m_mediaDir;
    Catalogue m_catalogue;
    StateStore m_store;
    FaultTable m_faults;
    RequestLog m_log;
    std::unique_ptr<MediaBuilder> m_media;
    std::unique_ptr<ServiceApi> m_api;
    std::unique_ptr<SignInServer> m_signIn;
    std::unique_ptr<ControlApi> m_control;
    std::unique_ptr<WebPages> m_web;
    std::unique_ptr<HttpFront> m_http;
};
