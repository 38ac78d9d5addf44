/*
 * Fills the singer list, either whole or for one letter, and opens a singer's page from a row.
 * Both kinds of loading go through load() into the same model.
 */
#include "controller/singers_controller.h"

#include "api/singer_provider.h"
#include "main/pages.h"

SingersController::SingersController(SingerProvider *singerApi, Pages *pages, QObject *parent)
    : BaseController(parent), m_singerApi(singerApi), m_pages(pages),
      m_singers(new RecordListModel<SingerBo>([](const SingerBo &s) { return s.id; }, this))
{
}

QCoro::Task<> SingersController::onReload()
{
    // Returns load's own task, so whoever awaits the reload waits for the list.
    return load(QString());
}

QCoro::Task<> SingersController::load(QString letter)
{
    // Named: GCC 12 destroys temporaries in a co_await expression twice.
    auto request = m_singerApi->singers(std::move(letter));
    co_await loadInto(m_singers, std::move(request));
}

void SingersController::open(int row)
{
    // Skips rows outside the model and singers without an id.
    if (row < 0 || row >= m_singers->rowCount() || m_singers->at(row).id.isEmpty())
        return;
    m_pages->to(VarunoPage::singer, {{QStringLiteral("id"), m_singers->at(row).id}});
}
