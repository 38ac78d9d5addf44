#include "controller/albums_controller.h"

#include "api/album_provider.h"
#include "api/providers.h"
#include "main/pages.h"

AlbumsController::AlbumsController(QString id, QObject *parent)
    : BaseController(parent), m_id(std::move(id)),
      m_albums(new RecordListModel<AlbumBo>([](const AlbumBo &a) { return a.id; }, this))
{
}

QCoro::Task<> AlbumsController::onReload()
{
    QPointer<AlbumsController> self(this);
    setLoadState({}, LoadStatus::loading);
    const std::optional<QList<AlbumBo>> albums = co_await provider<AlbumProvider>()->albumsGroup(m_id);
    if (!self)
        co_return;
    if (!albums) {
        setLoadState({}, LoadStatus::error);
        co_return;
    }
    m_albums->reset(*albums);
    setLoadState(albums->isEmpty() ? QVariant() : QVariant::fromValue(static_cast<QObject *>(m_albums)),
                 albums->isEmpty() ? LoadStatus::empty : LoadStatus::success);
}

void AlbumsController::open(int row)
{
    if (row < 0 || row >= m_albums->rowCount() || m_albums->at(row).id.isEmpty())
        return;
    Pages::to(VarunoPage::album, {{QStringLiteral("id"), m_albums->at(row).id}});
}
