/*
 * Implements two list controllers of one pattern: the constructor makes a model keyed by id, and
 * onReload() awaits a provider request through loadInto().
 */
#include "controller/vip_buy_list_controller.h"
#include "controller/vip_song_controller.h"

#include "api/user_provider.h"
#include "main/pages.h"

VipBuyListController::VipBuyListController(UserProvider *userApi, Pages *pages, QObject *parent)
    : BaseController(parent), m_userApi(userApi), m_pages(pages),
      m_records(new RecordListModel<VipRecordBo>([](const VipRecordBo &r) { return r.id; }, this))
{
}

QCoro::Task<> VipBuyListController::onReload()
{
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    auto request = m_userApi->vipBuyList();
    co_await loadInto(m_records, std::move(request));
}

void VipBuyListController::open(int row)
{
    // With 3 records, rows 0 to 2 pass and -1 or 3 return before at() is reached. A record with an
    // empty id is ignored too, since the page is opened by that id.
    if (row < 0 || row >= m_records->rowCount() || m_records->at(row).id.isEmpty())
        return;
    m_pages->to(VarunoPage::vipSong, {{QStringLiteral("id"), m_records->at(row).id}});
}

VipSongController::VipSongController(QString id, UserProvider *userApi, QObject *parent)
    : BaseController(parent), m_userApi(userApi), m_id(std::move(id)),
      m_songs(new RecordListModel<SongBo>([](const SongBo &s) { return s.id; }, this))
{
}

QCoro::Task<> VipSongController::onReload()
{
    // Named for the same reason as in the purchase list's onReload().
    auto request = m_userApi->vipSong(m_id);
    co_await loadInto(m_songs, std::move(request));
}
