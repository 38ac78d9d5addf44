/*
 * Holds the state of the installer dialog and ties it to a download registered under one fixed
 * owner name. show() keeps or replaces that download and close() only hides the dialog; both emit
 * changed() so that bound properties are read again.
 */
#include "controller/update_dialog.h"

#include "controller/update_controller.h"
#include "session/app_config.h"
#include "controller/controllers.h"
#include "platform/url_opener.h"

UpdateDialog::UpdateDialog(Controllers *controllers, UpdateController::Collaborators download, AppConfig *config,
                           QObject *parent)
    : QObject(parent), m_controllers(controllers), m_download(download), m_config(config)
{
}

namespace {
const QString owner = QStringLiteral("updateDialog");
}

void UpdateDialog::show(const QString &address, bool closable)
{
    // A download under way or done is kept; a failed one, or one for another address, is
    // started afresh.
    if (const UpdateController *c = m_controllers->find<UpdateController>();
        c && (c->failed() || c->address() != address))
        m_controllers->closeOwnedBy(owner);
    m_controller = m_controllers->bind<UpdateController>(QString(), owner, address, m_download);
    m_shown = true;
    m_closable = closable;
    Q_EMIT changed();
}

void UpdateDialog::close()
{
    // Being hidden already counts as nothing to do, so changed() is not emitted twice.
    if (!m_closable || !m_shown)
        return;
    m_shown = false;
    Q_EMIT changed();
}

void UpdateDialog::openOfficialSite()
{
    if (m_download.opener)
        m_download.opener->open(QUrl(m_config->officialPageUrl()));
}
