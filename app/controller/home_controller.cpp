/*
 * Fills the home tab with the server's modules and, apart from that, offers a newer version. A
 * reload starts both jobs and waits for neither. The module load puts rows into one list model,
 * which is also the value the view gets, while the version check ends in the update dialog or a
 * browser page. Clicks arrive as row numbers and are turned into jump targets. Both long-running
 * coroutines check a guarded pointer after a wait, before they touch the controller again.
 */
#include "controller/home_controller.h"

#include "api/home_provider.h"
#include "api/version_provider.h"
#include "controller/update_controller.h"
#include "controller/update_dialog.h"
#include "session/app_config.h"
#include "menksoft/app_strings.h"
#include "platform/url_opener.h"
#include "util/get_util.h"

#include "controller/jump_bo_ext.h"
#include "util/owned_sleep.h"

HomeController::HomeController(Collaborators with, QObject *parent)
    : BaseController(parent), m_with(with), m_modules(new HomeModuleListModel(this))
{
}

QCoro::Task<> HomeController::onReload()
{
    // Not awaited on purpose of independence: a slow or failed answer to one request does not hold
    // up the other.
    load();
    checkUpdate();
    co_return;
}

// Only web pages leave the program from a server's answer.
void HomeController::openInBrowser(const QString &address) const
{
    if (m_with.opener)
        m_with.opener->openWebPage(QUrl(address));
}

QCoro::Task<> HomeController::checkUpdate()
{
    QPointer<HomeController> self(this);
    co_await sleepWithin(this, std::chrono::milliseconds(updateCheckDelayMs));
    if (!self)
        co_return;
    const std::optional<VersionBo> answer = co_await m_with.versionApi->checkUpdate();
    // No answer and type 0 both end here silently.
    if (!self || !answer || answer->type == 0)
        co_return;
    const qint64 type = answer->type;
    const QString official = m_with.config->officialPageUrl();
    // An answer without a web address falls back to the official page, so there is somewhere to go
    // in either case.
    const UpdateController::Target target = UpdateController::target(answer->web.value_or(official),
                                                                     m_with.installerKinds, official);
    const QString address = target.address;
    const bool installer = target.installer;

    bool agreed = false;
    // Without a text no question is asked and agreed stays false: type 1 then ends, while type 2
    // goes straight to its address.
    if (answer->text && !answer->text->isEmpty()) {
        DialogOptions o;
        o.barrierDismissible = false;
        if (type == 1) {
            o.textConfirm = Strings::get(QStringLiteral("confirm"));
            o.onCancel = m_with.dialogs->close();
            o.textCancel = Strings::get(QStringLiteral("cancel"));
        } else {
            o.textConfirm = Strings::get(QStringLiteral("know"));
        }
        // A required update to a web page keeps asking: the page opens and the dialog stays.
        o.onConfirm = [self, type, address, installer] {
            if (!self)
                return;
            if (type == 2 && !installer)
                self->openInBrowser(address);
            else
                self->m_with.dialogs->back(true);
        };
        const QString text = *answer->text;
        const QVariant result = co_await m_with.dialogs->defaultMongolDialog(text, o);
        // Any result other than a true bool counts as a refusal.
        agreed = result.typeId() == QMetaType::Bool && result.toBool();
    }
    // Type 1 needs consent; type 2 goes on whatever the dialog returned.
    if (!self || !((type == 1 && agreed) || type == 2))
        co_return;
    if (installer)
        m_with.updateDialog->show(address, type != 2);
    else
        openInBrowser(address);
}

QCoro::Task<> HomeController::load()
{
    QPointer<HomeController> self(this);
    const QVariant shown = QVariant::fromValue(static_cast<QObject *>(m_modules));
    // What the server said last is drawn at once; the fresh answer then changes only what
    // differs. The modules already shown stay while they are asked for again.
    if (m_modules->rowCount() == 0) {
        if (const std::optional<QList<HomeModule>> last = m_with.homeApi->lastHome(); last && !last->isEmpty())
            m_modules->setModules(*last);
    }
    setLoadState(m_modules->rowCount() > 0 ? shown : QVariant(),
                 m_modules->rowCount() > 0 ? LoadStatus::success : LoadStatus::loading);
    // Read after this load's own state change, so a different serial after the wait means the
    // state has moved on, and this answer is dropped.
    const quint64 serial = stateSerial();
    const std::optional<QList<HomeModule>> modules = co_await m_with.homeApi->home();
    if (!self || stateSerial() != serial)
        co_return;
    // A failed request leaves the rows in the model: with 3 rows there, a retry shows them at once
    // while it asks again.
    if (!modules) {
        setLoadState({}, LoadStatus::error);
    } else if (modules->isEmpty()) {
        m_modules->setModules({});
        setLoadState({}, LoadStatus::empty);
    } else {
        m_modules->updateModules(*modules);
        // When rows were already on show the state is success, and the model alone reports what
        // changed.
        if (status() != LoadStatus::success)
            setLoadState(shown, LoadStatus::success);
    }
}

void HomeController::openMore(int module)
{
    // The row comes from the view, so -1 or a row past the end is ignored.
    if (module < 0 || module >= m_modules->rowCount())
        return;
    if (const auto &more = m_modules->at(module).more)
        m_with.jumps->jump(*more);
}

void HomeController::openItem(int module, int item)
{
    const auto *items = m_modules->itemsAt(module);
    if (!items || item < 0 || item >= items->rowCount())
        return;
    if (const auto &data = items->at(item).data)
        m_with.jumps->jump(*data);
}
