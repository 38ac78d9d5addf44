/*
 * Loads the albums the user created into a list model keyed by album id, leaving the waiting and
 * the load states to the base class.
 */
#include "controller/my_create_album_controller.h"

#include "api/album_provider.h"

MyCreateAlbumController::MyCreateAlbumController(AlbumProvider *albumApi, QObject *parent)
    : BaseController(parent), m_albumApi(albumApi),
      m_albums(new RecordListModel<AlbumBo>([](const AlbumBo &a) { return a.id; }, this))
{
}

QCoro::Task<> MyCreateAlbumController::onReload()
{
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    auto request = m_albumApi->createdAlbum();
    co_await loadInto(m_albums, std::move(request));
}
