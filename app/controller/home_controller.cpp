#include "controller/home_controller.h"

#include "api/home_provider.h"
#include "api/providers.h"
#include "controller/jump_bo_ext.h"
#include "main/services.h"


HomeController::HomeController(Services *services, QObject *parent)
    : BaseController(parent), m_services(services), m_modules(new HomeModuleListModel(this))
{
}

QCoro::Task<> HomeController::onReload()
{
    load();
    co_return;
}

QCoro::Task<> HomeController::load()
{
    QPointer<HomeController> self(this);
    setLoadState({}, LoadStatus::loading);
    const std::optional<QList<HomeModule>> modules = co_await provider<HomeProvider>()->home();
    if (!self)
        co_return;
    if (!modules) {
        setLoadState({}, LoadStatus::error);
    } else if (modules->isEmpty()) {
        m_modules->setModules({});
        setLoadState({}, LoadStatus::empty);
    } else {
        m_modules->setModules(*modules);
        setLoadState(QVariant::fromValue(static_cast<QObject *>(m_modules)), LoadStatus::success);
    }
}

PlayService *HomeController::playService() const
{
    return m_services ? m_services->play() : nullptr;
}

void HomeController::openMore(int module)
{
    if (module < 0 || module >= m_modules->rowCount())
        return;
    if (const auto &more = m_modules->at(module).more)
        JumpBoExt::jump(*more, playService());
}

void HomeController::openItem(int module, int item)
{
    const auto *items = m_modules->itemsAt(module);
    if (!items || item < 0 || item >= items->rowCount())
        return;
    if (const auto &data = items->at(item).data)
        JumpBoExt::jump(*data, playService());
}
