#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

// Pictures for QML come through a disk cache in the cache location. Their addresses come
// from the server, so every answer is bounded: web addresses only, a size cap, a total time
// limit and a floor on the transfer rate, so that no endless, huge or trickling answer can
// grow the program or hold the connections the other pictures need. A cut answer is never
// kept in the cache.
class PictureNetwork : public QNetworkAccessManager
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 16LL * 1024 * 1024;
        int totalMs = 30000;
        // After graceMs, an answer that averaged fewer than minBytesPerSecond is given up.
        int graceMs = 4000;
        qint64 minBytesPerSecond = 1024;
        int silenceMs = 15000;
    };
    explicit PictureNetwork(Limits limits, QObject *parent = nullptr);
    const Limits &limits() const { return m_limits; }

    // Whether a picture address from the server may be loaded: http and https only.
    static bool isAllowed(const QUrl &url);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoing) override;

private:
    Limits m_limits;
};

class ImageCacheFactory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit ImageCacheFactory(PictureNetwork::Limits limits = {}) : m_limits(limits) {}
    QNetworkAccessManager *create(QObject *parent) override;
    static QString cacheDirectory();

private:
    PictureNetwork::Limits m_limits;
};
