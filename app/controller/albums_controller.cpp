/*
 * Loads the albums of one group into a list model and opens the album page for a chosen row. The
 * model is both the rows and the loaded value, set by loadInto.
 */
#include "controller/albums_controller.h"

#include "api/album_provider.h"
#include "main/pages.h"

AlbumsController::AlbumsController(QString id, AlbumProvider *albumApi, Pages *pages, QObject *parent)
    : BaseController(parent), m_albumApi(albumApi), m_pages(pages), m_id(std::move(id)),
      m_albums(new RecordListModel<AlbumBo>([](const AlbumBo &a) { return a.id; }, this))
{
}

QCoro::Task<> AlbumsController::onReload()
{
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    auto request = m_albumApi->albumsGroup(m_id);
    co_await loadInto(m_albums, std::move(request));
}

void AlbumsController::open(int row)
{
    // The range test has to come before at(); an album without an id has no page to open.
    if (row < 0 || row >= m_albums->rowCount() || m_albums->at(row).id.isEmpty())
        return;
    m_pages->to(VarunoPage::album, {{QStringLiteral("id"), m_albums->at(row).id}});
}
