#include "controller/my_create_album_controller.h"

#include "api/album_provider.h"
#include "api/providers.h"

MyCreateAlbumController::MyCreateAlbumController(QObject *parent)
    : BaseController(parent), m_albums(new RecordListModel<AlbumBo>([](const AlbumBo &a) { return a.id; }, this))
{
}

QCoro::Task<> MyCreateAlbumController::onReload()
{
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    auto request = provider<AlbumProvider>()->createdAlbum();
    co_await loadInto(m_albums, std::move(request));
}
