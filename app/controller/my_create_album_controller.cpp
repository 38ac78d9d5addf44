#include "controller/my_create_album_controller.h"

#include "api/album_provider.h"
#include "api/providers.h"

MyCreateAlbumController::MyCreateAlbumController(QObject *parent)
    : BaseController(parent), m_albums(new RecordListModel<AlbumBo>([](const AlbumBo &a) { return a.id; }, this))
{
}

QCoro::Task<> MyCreateAlbumController::onReload()
{
    QPointer<MyCreateAlbumController> self(this);
    setLoadState({}, LoadStatus::loading);
    const std::optional<QList<AlbumBo>> albums = co_await provider<AlbumProvider>()->createdAlbum();
    if (!self)
        co_return;
    if (!albums) {
        setLoadState({}, LoadStatus::error);
        co_return;
    }
    m_albums->reset(*albums);
    // The empty list stays the value: the picker shows its own caption for it.
    setLoadState(QVariant::fromValue(static_cast<QObject *>(m_albums)),
                 albums->isEmpty() ? LoadStatus::empty : LoadStatus::success);
}
