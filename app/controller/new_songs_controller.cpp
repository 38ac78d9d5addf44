/*
 * Loads the new songs through the song provider into a list model, and hands that model's whole
 * list to the play queue when one is picked.
 */
#include "controller/new_songs_controller.h"

#include "api/song_provider.h"
#include "service/play_service.h"

NewSongsController::NewSongsController(SongProvider *songApi, PlayQueue play, QObject *parent)
    : BaseController(parent), m_songApi(songApi), m_play(std::move(play)),
      m_songs(new RecordListModel<SongBo>([](const SongBo &s) { return s.id; }, this))
{
}

QCoro::Task<> NewSongsController::onReload()
{
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    auto request = m_songApi->newSongs();
    co_await loadInto(m_songs, std::move(request));
}

void NewSongsController::playFrom(const QString &songId)
{
    // Without a play queue the call does nothing.
    if (m_play)
        m_play()->setList(m_songs->items(), songId);
}
