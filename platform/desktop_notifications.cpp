/*
 * Sends a summary, a body and an optional picture to the desktop's notification service as an
 * asynchronous call on the session bus. show() first checks that a service can be reached, then
 * sends at once or, while an earlier call is unanswered, parks the notice in m_next, where a later
 * one overwrites it. The id in the answer goes into m_lastId, and the following call passes it
 * back so that the service replaces the notice on screen.
 */
#include "platform/desktop_notifications.h"
#include "platform/bounded_text.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcNotify, "varuno.notifications")

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");

// The "image-data" hint: raw pixels, as the notification service reads them.
struct NoticeImage
{
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};

// The order and types written here form the structure's signature on the bus, so they must match
// what the service expects and what the reading operator takes.
QDBusArgument &operator<<(QDBusArgument &out, const NoticeImage &image)
{
    out.beginStructure();
    out << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample << image.channels
        << image.data;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, NoticeImage &image)
{
    in.beginStructure();
    in >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >> image.channels
        >> image.data;
    in.endStructure();
    return in;
}
}

Q_DECLARE_METATYPE(NoticeImage)

DesktopNotifications::DesktopNotifications(QString appName, QString desktopEntry, QObject *parent)
    : QObject(parent), m_appName(std::move(appName)), m_desktopEntry(std::move(desktopEntry))
{
    qDBusRegisterMetaType<NoticeImage>();
}

bool DesktopNotifications::available() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(service))
        return true;
    // A service that is not running still counts if the bus can start it on demand.
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

bool DesktopNotifications::show(const QString &summary, const QString &body, const QImage &image)
{
    if (!available())
        return false;
    Notice notice{summary, body, image};
    // With three quick notices A, B and C, A is sent, B waits, C overwrites B, and after A's
    // answer only C follows.
    if (m_waiting)
        m_next = std::move(notice);
    else
        send(notice);
    return true;
}

void DesktopNotifications::send(const Notice &notice)
{
    const QImage &image = notice.image;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    if (!image.isNull()) {
        // Shrinks but does not enlarge: 1000x500 is bounded to 256x256 and fitted as 256x128,
        // while 100x50 keeps its size.
        const QImage rgba = image
                                .scaled(image.size().boundedTo(QSize(maxImageSide, maxImageSide)), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGBA8888);
        NoticeImage pixels;
        pixels.width = rgba.width();
        pixels.height = rgba.height();
        pixels.rowStride = int(rgba.bytesPerLine());
        // A deep copy, since the pixels of rgba go away at the end of this block, before the call
        // is sent.
        pixels.data = QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(pixels));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                                       service, QStringLiteral("Notify"));
    // m_lastId is 0 until a notice has been numbered, which asks for a new one; -1 leaves the
    // display time to the service.
    call << m_appName << m_lastId << m_desktopEntry << boundedText(notice.summary, maxTextLength)
         << boundedText(notice.body, maxTextLength) << QStringList() << hints << int(-1);
    m_waiting = true;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // Cleared on an error too, or later notices would wait for ever; m_lastId then keeps its
        // earlier value.
        m_waiting = false;
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCInfo(lcNotify).noquote() << "the desktop did not take the notice:" << reply.error().message();
        } else {
            m_lastId = reply.value();
            Q_EMIT shown(m_lastId);
        }
        if (std::optional<Notice> next = std::exchange(m_next, std::nullopt))
            send(*next);
    });
}
