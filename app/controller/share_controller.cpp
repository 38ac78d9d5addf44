#include "controller/share_controller.h"

#include "api/song_provider.h"
#include "component/qr_code_item.h"
#include "controller/controllers.h"

QCoro::Task<> ShareController::onReload()
{
    QPointer<ShareController> self(this);
    setLoadState({}, LoadStatus::loading);
    const quint64 serial = stateSerial();
    const std::optional<QString> link = co_await m_songApi->share(m_songId);
    if (!self || stateSerial() != serial)
        co_return;
    if (!link || link->trimmed().isEmpty() || !QrCodeItem::encode(*link))
        setLoadState({}, LoadStatus::error);
    else
        setLoadState(*link, LoadStatus::success);
}

void ShareDialog::open(const QString &songId)
{
    if (songId.isEmpty())
        return;
    // A new song gets a new controller: the old one goes with the old dialog.
    if (m_controller)
        close();
    m_controller = m_controllers->bind<ShareController>(QString(), QString::fromLatin1(owner), songId, m_songApi);
    Q_EMIT shownChanged();
}

void ShareDialog::close()
{
    if (!m_controller)
        return;
    // The view lets go of the controller before it is deleted.
    m_controller = nullptr;
    Q_EMIT shownChanged();
    m_controllers->closeOwnedBy(QString::fromLatin1(owner));
}
