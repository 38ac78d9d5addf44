#include "controller/new_songs_controller.h"

#include "api/providers.h"
#include "api/song_provider.h"
#include "main/services.h"
#include "service/play_service.h"

NewSongsController::NewSongsController(Services *services, QObject *parent)
    : BaseController(parent), m_services(services),
      m_songs(new RecordListModel<SongBo>([](const SongBo &s) { return s.id; }, this))
{
}

QCoro::Task<> NewSongsController::onReload()
{
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    auto request = provider<SongProvider>()->newSongs();
    co_await loadInto(m_songs, std::move(request));
}

void NewSongsController::playFrom(const QString &songId)
{
    if (m_services)
        m_services->play()->setList(m_songs->items(), songId);
}
