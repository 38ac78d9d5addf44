#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The program on the session bus under its application id, answering the desktop's
// org.freedesktop.Application interface: the first instance owns the name, a later start
// hands its links to it and leaves.
class ApplicationBus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    enum class Claim { owned, ownedByAnother, noBus };

    explicit ApplicationBus(const QString &applicationId, QObject *parent = nullptr);
    ~ApplicationBus() override;

    // Exports the interface and takes the name.
    Claim claim();
    // Asks the instance that owns the name to open the links (to come forward when there are
    // none). False when no instance answered.
    bool handOver(const QStringList &uris, int timeoutMs = 5000) const;

    // "/com/varuno/pc" for "com.varuno.pc".
    static QString objectPath(const QString &applicationId);

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData);
    Q_SCRIPTABLE void ActivateAction(const QString &actionName, const QVariantList &parameter,
                                     const QVariantMap &platformData);

Q_SIGNALS:
    void activateRequested();
    void openRequested(const QStringList &uris);

private:
    QString m_id;
    bool m_exported = false;
    bool m_owned = false;
};
