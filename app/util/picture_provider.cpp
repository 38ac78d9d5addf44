#include "util/picture_provider.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QRunnable>
#include <cmath>
#include <memory>

// Defined in image_cache.cpp, so both files log under one category.
Q_DECLARE_LOGGING_CATEGORY(lcPictures)

namespace {
// Bytes of recent pictures kept in memory: a screen made again finds its pictures here.
constexpr qsizetype keptKilobytes = 8 * 1024;
// No side of a shaped picture is larger, whatever the box or the picture claims.
constexpr int largestSide = 4096;

// The response and the work done for it meet here: the response may be gone (its request
// dropped with the engine) by the time the picture is ready.
struct Slot
{
    // Guards the pointer and also keeps the response alive while deliver writes into it, since its
    // destructor needs the same lock.
    QMutex mutex;
    class PictureResponse *response = nullptr;
};

// Holds the decoded picture only until the scene has made its texture: in software GL the
// texture is a second copy in the process's memory. Asked for again (another window, a scene
// made anew) it decodes the picture's bytes once more.
class PictureTexture : public QQuickTextureFactory
{
public:
    PictureTexture(const QImage &image, const QByteArray &bytes, QSize box, int radius)
        : m_image(image), m_size(image.size()), m_bytes(bytes), m_box(box), m_radius(radius)
    {
    }
    QSGTexture *createTexture(QQuickWindow *window) const override
    {
        const QImage picture = image();
        QSGTexture *texture = window->createTextureFromImage(picture, QQuickWindow::TextureCanUseAtlas);
        // Locked only now because image() takes this non-recursive mutex itself; holding it
        // earlier would deadlock. The local copy keeps the pixels alive until the texture is made.
        QMutexLocker lock(&m_mutex);
        m_image = QImage();
        return texture;
    }
    QSize textureSize() const override { return m_size; }
    int textureByteCount() const override { return m_size.width() * m_size.height() * 4; }
    QImage image() const override
    {
        // A decode made here is returned but not stored, so memory stays low and each later call
        // decodes anew.
        QMutexLocker lock(&m_mutex);
        QString why;
        return m_image.isNull() ? PictureProvider::shape(m_bytes, m_box, m_radius, &why) : m_image;
    }

private:
    mutable QMutex m_mutex;
    mutable QImage m_image;
    QSize m_size;
    QByteArray m_bytes;
    QSize m_box;
    int m_radius;
};

class PictureResponse : public QQuickImageResponse
{
public:
    explicit PictureResponse(std::shared_ptr<Slot> slot) : m_slot(std::move(slot))
    {
        QMutexLocker lock(&m_slot->mutex);
        m_slot->response = this;
    }
    ~PictureResponse() override
    {
        // Once this has run, a late deliver finds null and drops its picture. The lock is released
        // before m_slot is, so the mutex still exists at that point.
        QMutexLocker lock(&m_slot->mutex);
        m_slot->response = nullptr;
    }
    QQuickTextureFactory *textureFactory() const override
    {
        if (m_image.isNull())
            return nullptr;
        return new PictureTexture(m_image, m_bytes, m_box, m_radius);
    }
    QString errorString() const override { return m_error; }

    // `bytes`, `box` and `radius` make the image again should the scene ask for it once more.
    static void deliver(const std::shared_ptr<Slot> &slot, const QImage &image, const QString &error,
                        const QByteArray &bytes = {}, QSize box = {}, int radius = 0)
    {
        QMutexLocker lock(&slot->mutex);
        if (PictureResponse *response = slot->response) {
            response->m_image = image;
            response->m_error = error;
            response->m_bytes = bytes;
            response->m_box = box;
            response->m_radius = radius;
            // The engine connects to the response only once the request has returned, on the
            // thread the response lives in; told from here before that, the end would be
            // lost and the picture left loading for good. Through that thread's queue it comes
            // after the connection.
            QMetaObject::invokeMethod(response, &QQuickImageResponse::finished, Qt::QueuedConnection);
        }
    }

private:
    std::shared_ptr<Slot> m_slot;
    QImage m_image;
    QString m_error;
    QByteArray m_bytes;
    QSize m_box;
    int m_radius = 0;
};

QSize coverSize(QSize picture, QSize box)
{
    // The larger ratio makes both sides reach the box: 400x200 for a 100x100 box gives max(0.25,
    // 0.5) = 0.5, so 200x100. Rounding up keeps the cut inside the scaled picture. The picture's
    // sides must not be 0, which shape checks first.
    const double scale = std::max(double(box.width()) / picture.width(), double(box.height()) / picture.height());
    return {std::max(box.width(), int(std::ceil(picture.width() * scale))),
            std::max(box.height(), int(std::ceil(picture.height() * scale)))};
}
}

PictureProvider::Fetcher::Fetcher(PictureNetwork::Limits limits) : m_limits(limits)
{
    m_kept.setMaxCost(keptKilobytes);
}

void PictureProvider::Fetcher::fetch(const QUrl &address, const Done &done)
{
    // Runs on the fetcher's thread alone, so the maps need no lock. On a hit, done is called
    // before fetch returns.
    if (const QByteArray *bytes = m_kept.object(address)) {
        done(*bytes, QString());
        return;
    }
    auto waiting = m_waiting.find(address);
    if (waiting != m_waiting.end()) {
        waiting->append(done);
        return;
    }
    m_waiting.insert(address, {done});
    if (!m_network) {
        // Made on this thread, where its replies are read.
        m_network = static_cast<PictureNetwork *>(ImageCacheFactory(m_limits).create(this));
    }
    QNetworkRequest request(address);
    // A picture's address names one picture: a copy on disk is used without asking again.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        // Reads as 0 when the reply carries no HTTP status, which is accepted below as long as
        // there is no error.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray bytes;
        QString error;
        if (reply->error() != QNetworkReply::NoError)
            error = reply->errorString();
        else if (status != 0 && (status < 200 || status >= 300))
            error = QStringLiteral("HTTP %1").arg(status);
        else
            bytes = reply->readAll();
        // The cost is in kilobytes, at least 1: 20480 bytes cost 20. QCache owns the new array and
        // deletes it at once if it costs more than the whole limit; the waiters use their own
        // copy.
        if (error.isEmpty())
            m_kept.insert(address, new QByteArray(bytes), std::max<qsizetype>(1, bytes.size() / 1024));
        else
            qCInfo(lcPictures).noquote() << "picture not loaded:" << error << address.toString().left(200);
        // Taken out before the calls, so a waiter that fetches this address again starts afresh
        // and does not change the list being walked. Failures are not kept, so the next fetch
        // retries.
        const QList<Done> waiters = m_waiting.take(address);
        for (const Done &d : waiters)
            d(bytes, error);
    });
}

PictureProvider::PictureProvider(PictureNetwork::Limits limits) : m_fetcher(new Fetcher(limits))
{
    m_thread.setObjectName(QStringLiteral("pictures"));
    m_fetcher->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_fetcher, &QObject::deleteLater);
    m_thread.start();
    m_decoders.setMaxThreadCount(2);
    // The engine may let its providers go only after the program's end, when a picture still
    // being decoded would paint with what the end already took down: the decoding stops first.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] { stopDecoding(); });
}

PictureProvider::~PictureProvider()
{
    m_thread.quit();
    m_thread.wait();
    stopDecoding();
}

bool PictureProvider::decode(std::function<void()> job)
{
    QMutexLocker lock(&m_decoding);
    if (m_ending)
        return false;
    m_decoders.start(std::move(job));
    return true;
}

void PictureProvider::stopDecoding()
{
    {
        QMutexLocker lock(&m_decoding);
        m_ending = true;
    }
    m_decoders.clear();
    m_decoders.waitForDone();
}

bool PictureProvider::parseId(const QString &id, int *radius, QUrl *address)
{
    // Only the first slash splits, so the address keeps its own: "12/" before an address gives
    // radius 12. No slash (-1) or an empty radius (0) is refused, and the outputs are written only
    // on success.
    const qsizetype slash = id.indexOf(u'/');
    if (slash <= 0)
        return false;
    bool ok = false;
    const int r = id.left(slash).toInt(&ok);
    const QUrl url(id.mid(slash + 1));
    if (!ok || r < 0 || !PictureNetwork::isAllowed(url))
        return false;
    *radius = r;
    *address = url;
    return true;
}

QQuickImageResponse *PictureProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto slot = std::make_shared<Slot>();
    auto *response = new PictureResponse(slot);
    int radius = 0;
    QUrl address;
    if (!parseId(id, &radius, &address)) {
        PictureResponse::deliver(slot, {}, QStringLiteral("not a picture address: %1").arg(id.left(200)));
        return response;
    }
    const QSize box = requestedSize;
    QMetaObject::invokeMethod(m_fetcher, [this, fetcher = m_fetcher, address, slot, box, radius] {
        fetcher->fetch(address, [this, slot, box, radius](const QByteArray &bytes, const QString &error) {
            if (!error.isEmpty()) {
                PictureResponse::deliver(slot, {}, error);
                return;
            }
            const bool started = decode([slot, bytes, box, radius] {
                QString why;
                const QImage image = shape(bytes, box, radius, &why);
                PictureResponse::deliver(slot, image, why, bytes, box, radius);
            });
            if (!started)
                PictureResponse::deliver(slot, {}, QStringLiteral("the program is ending"));
        });
    });
    return response;
}

QImage PictureProvider::shape(const QByteArray &bytes, QSize box, int radius, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before any pixels are decoded; a format that cannot tell its size this way is refused.
    const QSize picture = reader.size();
    if (!picture.isValid() || picture.isEmpty()) {
        *error = QStringLiteral("not a picture: %1").arg(reader.errorString());
        return {};
    }
    // Brings each side into 0 to 4096, where 0 means not given: (5000, -1) becomes (4096, 0).
    box = box.boundedTo(QSize(largestSide, largestSide)).expandedTo(QSize(0, 0));
    QSize target = picture;
    if (box.width() > 0 && box.height() > 0) {
        const QSize scaled = coverSize(picture, box);
        reader.setScaledSize(scaled);
        reader.setScaledClipRect(
            QRect((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2, box.width(), box.height()));
    } else {
        // One side given: the picture's shape at that side; none: its own size, bounded.
        const QSize bound(box.width() > 0 ? box.width() : largestSide, box.height() > 0 ? box.height() : largestSide);
        // A box of (200, 0) turns 800x600 into 200x150; with no box, 8192x2048 becomes 4096x1024.
        // A very thin picture could round to a side of 0, hence the minimum of 1.
        if (box.width() > 0 || box.height() > 0 || picture.boundedTo(bound) != picture)
            target = picture.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        if (target != picture)
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("not a picture: %1").arg(reader.errorString());
        return {};
    }
    // At most half the shorter side: radius 50 on 100x60 becomes 30.
    const qreal r = std::min<qreal>(radius, std::min(image.width(), image.height()) / 2.0);
    if (r <= 0)
        return image;
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // The picture is the brush, so the antialiased edge of the shape blends its corners into
    // transparency.
    painter.setBrush(QBrush(image));
    painter.drawRoundedRect(QRectF(rounded.rect()), r, r);
    painter.end();
    return rounded;
}
