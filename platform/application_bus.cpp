/*
 * Keeps the program to a single instance through the session bus. claim exports this object and
 * then tries to take the application id as a bus name; when another process holds it, handOver
 * calls that process at the same id and path. There the scriptable slots turn the incoming call
 * into Qt signals. The two flags record what claim achieved, so the destructor undoes only that.
 */
#include "platform/application_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBus, "varuno.bus")

namespace {
// What the desktop needs to let the running window take the focus.
QVariantMap startupData()
{
    QVariantMap data;
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(id));
    return data;
}
}

ApplicationBus::ApplicationBus(const QString &applicationId, QObject *parent) : QObject(parent), m_id(applicationId)
{
}

ApplicationBus::~ApplicationBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes before the object, the reverse of claim, so the name is not left pointing at a
    // missing interface.
    if (m_owned)
        bus.unregisterService(m_id);
    if (m_exported)
        bus.unregisterObject(objectPath(m_id));
}

QString ApplicationBus::objectPath(const QString &applicationId)
{
    QString path = QLatin1Char('/') + applicationId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    // D-Bus object paths allow no hyphen, so "org.example.my-app" becomes "/org/example/my_app".
    // Both the exporting and the calling side derive the path here and so agree on it.
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

ApplicationBus::Claim ApplicationBus::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcBus) << "no session bus; running without single-instance hand-over:" << bus.lastError().message();
        return Claim::noBus;
    }
    // The interface is there before the name, so a call that follows the name finds it.
    m_exported = bus.registerObject(objectPath(m_id), this, QDBusConnection::ExportScriptableSlots);
    if (!m_exported) {
        qCWarning(lcBus) << "could not export the application interface:" << bus.lastError().message();
        return Claim::noBus;
    }
    // Without queueing the request is settled at once instead of waiting for the present owner to
    // leave, and later starts cannot take the name over.
    const auto reply = bus.interface()->registerService(m_id, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owned = true;
        return Claim::owned;
    }
    // Without the name the export serves nobody. Clearing the flag also keeps the destructor from
    // unregistering it a second time.
    bus.unregisterObject(objectPath(m_id));
    m_exported = false;
    // An invalid reply means the bus call itself failed; a valid one with another result means the
    // name is taken, and only then is there an instance to hand over to.
    if (!reply.isValid()) {
        qCWarning(lcBus) << "could not take the bus name" << m_id << ":" << reply.error().message();
        return Claim::noBus;
    }
    return Claim::ownedByAnother;
}

bool ApplicationBus::handOver(const QStringList &uris, int timeoutMs) const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const bool open = !uris.isEmpty();
    QDBusMessage call = QDBusMessage::createMethodCall(m_id, objectPath(m_id),
                                                       QStringLiteral("org.freedesktop.Application"),
                                                       open ? QStringLiteral("Open") : QStringLiteral("Activate"));
    // The argument order must match the slots: Open takes the links and then the platform data,
    // Activate the platform data alone.
    if (open)
        call << uris;
    call << startupData();
    // Blocks the calling thread until a reply arrives or the timeout passes; a timeout also comes
    // back as an error message.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcBus) << "the running instance did not answer:" << reply.errorMessage();
        return false;
    }
    return true;
}

void ApplicationBus::Activate(const QVariantMap &)
{
    Q_EMIT activateRequested();
}

void ApplicationBus::Open(const QStringList &uris, const QVariantMap &)
{
    // Directly connected receivers run before the reply goes out, so slow work there keeps the
    // caller waiting in handOver and can make it time out.
    Q_EMIT openRequested(uris);
}

void ApplicationBus::ActivateAction(const QString &actionName, const QVariantList &, const QVariantMap &)
{
    // The program declares no actions; coming forward is the least surprise.
    qCInfo(lcBus) << "no action" << actionName << "; activating";
    Q_EMIT activateRequested();
}
