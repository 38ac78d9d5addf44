#pragma once

#include "standin/http_answer.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>

class ControlApi;
class FaultTable;
class MediaBuilder;
class RequestLog;
class ServiceApi;
class WebPages;

// The one HTTP port: API paths, /content/, /web/ and /_control/. Answers are written to
// the socket directly, so faults can delay, cut, stall or drop them at any byte.
class HttpFront : public QAbstractHttpServer
{
    Q_OBJECT

public:
    struct Parts
    {
        ServiceApi &api;
        ControlApi &control;
        WebPages &web;
        FaultTable &faults;
        RequestLog &log;
        const MediaBuilder &media;
        QString contentRoot;
    };

    explicit HttpFront(const Parts &parts, QObject *parent = nullptr);

    bool listenLocal(quint16 port, QString &error);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    HttpAnswer route(const QHttpServerRequest &request, const QByteArray &method, const QString &path);
    HttpAnswer content(const QByteArray &method, const QString &path, const QByteArray &range) const;
    // Controls and purchases change state: they must come from this machine's own pages or
    // tools, not from a web page the browser happens to show, nor through a foreign name.
    bool fromOwnSide(const QHttpServerRequest &request, bool allowOwnOrigin) const;

    Parts m_parts;
    quint16 m_port = 0;
};
