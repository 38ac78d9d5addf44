/*
 * Puts limits on picture downloads and builds the network manager, with its disk cache, that makes
 * them. Each request passes through createRequest, which swaps a refused address for one that
 * fails and hangs an AnswerGuard on the reply to a GET. The guard is the reply's child, so it goes
 * when the reply goes; it follows the reply's signals and a half-second timer and aborts at most
 * once. A silent connection is left to Qt's own transfer timeout.
 */
#include "util/image_cache.h"

#include "util/string_util.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPictures, "varuno.pictures")

namespace {

// Watches one answer and aborts it when it breaks a limit. An aborted answer ends in an
// error, which the disk cache does not keep.
class AnswerGuard : public QObject
{
public:
    AnswerGuard(QNetworkReply *reply, const PictureNetwork::Limits &limits) : QObject(reply), m_limits(limits)
    {
        // Timed from when the request leaves, not while it waits for a free connection.
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            // requestSent can come more than once for one reply; only the first starts the clock,
            // so totalMs covers the whole exchange.
            if (!m_clock.isValid())
                m_clock.start();
        });
        auto *tick = new QTimer(this);
        tick->setInterval(500);
        connect(tick, &QTimer::timeout, this, [this, reply] { check(reply); });
        tick->start();
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            // A missing length header reads as 0 and passes here; the running count below then
            // holds the cap.
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > m_limits.maxBytes)
                giveUp(reply, "announced size over the limit");
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
            m_received = received;
            if (received > m_limits.maxBytes)
                giveUp(reply, "size over the limit");
        });
        connect(reply, &QNetworkReply::finished, tick, &QTimer::stop);
    }

private:
    void check(QNetworkReply *reply)
    {
        if (reply->isFinished() || !m_clock.isValid())
            return;
        // Bytes times 1000 are compared with rate times milliseconds, which avoids a division: at
        // 5000 ms the default limits ask for 1024 * 5000 / 1000 = 5120 bytes.
        const qint64 elapsed = m_clock.elapsed();
        if (elapsed > m_limits.totalMs)
            giveUp(reply, "took too long");
        else if (elapsed > m_limits.graceMs && m_received * 1000 < m_limits.minBytesPerSecond * elapsed)
            giveUp(reply, "too slow");
    }
    void giveUp(QNetworkReply *reply, const char *why)
    {
        if (m_gaveUp || reply->isFinished())
            return;
        // Set before abort(), which can emit the reply's signals before it returns and so lead
        // back here.
        m_gaveUp = true;
        qCInfo(lcPictures).noquote() << "picture given up:" << why << reply->url().toString().left(200);
        reply->abort();
    }

    PictureNetwork::Limits m_limits;
    QElapsedTimer m_clock;
    qint64 m_received = 0;
    bool m_gaveUp = false;
};

}

PictureNetwork::PictureNetwork(Limits limits, QObject *parent) : QNetworkAccessManager(parent), m_limits(limits)
{
    setTransferTimeout(m_limits.silenceMs);
}

bool PictureNetwork::isAllowed(const QUrl &url)
{
    return StringUtil::isWebAddress(url);
}

QNetworkReply *PictureNetwork::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoing)
{
    QNetworkRequest bounded(request);
    if (!isAllowed(request.url())) {
        // Only web addresses leave through here; anything else (a local file named by the
        // server) is asked of an address that cannot be reached, so it fails at once.
        qCInfo(lcPictures).noquote() << "picture address refused:" << request.url().toString().left(200);
        bounded.setUrl(QUrl(QStringLiteral("http://invalid.invalid/")));
        // AlwaysCache answers from the cache or fails, so this request does not go out to the
        // network.
        bounded.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
    }
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, bounded, outgoing);
    if (op == GetOperation)
        new AnswerGuard(reply, m_limits);
    return reply;
}

QString ImageCacheFactory::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QNetworkAccessManager *ImageCacheFactory::create(QObject *parent)
{
    // PictureProvider's Fetcher casts the result to PictureNetwork without a check, so this has to
    // stay that type.
    auto *nam = new PictureNetwork(m_limits, parent);
    auto *cache = new QNetworkDiskCache(nam);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(200LL * 1024 * 1024);
    nam->setCache(cache);
    return nam;
}
