/*
 * Loads one singer's details by id, keeps them for the header and copies the songs into the list
 * model. A late answer is dropped when the controller is gone or its state has moved on.
 */
#include "controller/singer_controller.h"

#include "api/singer_provider.h"
#include "service/play_service.h"

SingerController::SingerController(QString id, SingerProvider *singerApi, PlayQueue play, QObject *parent)
    : BaseController(parent), m_singerApi(singerApi), m_play(std::move(play)), m_id(std::move(id)),
      m_songs(new RecordListModel<SongBo>([](const SongBo &s) { return s.id; }, this))
{
}

QCoro::Task<> SingerController::onReload()
{
    QPointer<SingerController> self(this);
    setLoadState({}, LoadStatus::loading);
    const quint64 serial = stateSerial();
    const std::optional<SingerDetailBo> detail = co_await m_singerApi->singer(m_id);
    if (!self || stateSerial() != serial)
        co_return;
    // A singer without songs still shows the header: there is no empty state here.
    if (!detail) {
        setLoadState({}, LoadStatus::error);
        co_return;
    }
    // Stored before the success state, because the singer property is announced through
    // stateChanged and reads m_detail.
    m_detail = detail;
    m_songs->reset(detail->list);
    setLoadState(QVariant::fromValue(*detail), LoadStatus::success);
}

void SingerController::playFrom(const QString &songId)
{
    // Before the first successful load the list is empty; after a failed reload it is still the
    // last one loaded.
    if (m_play)
        m_play()->setList(m_detail ? m_detail->list : QList<SongBo>(), songId);
}
