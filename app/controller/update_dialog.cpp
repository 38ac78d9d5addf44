#include "controller/update_dialog.h"

#include "controller/update_controller.h"
#include "main/app_config.h"
#include "platform/plugin_registry.h"
#include "platform/url_opener.h"

#include <QQmlEngine>

UpdateDialog *UpdateDialog::instance()
{
    static UpdateDialog *self = new UpdateDialog();
    return self;
}

UpdateDialog *UpdateDialog::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void UpdateDialog::show(const QString &address, bool closable)
{
    m_controller = BaseController::bind<UpdateController>(QString(), QString(), address);
    m_shown = true;
    m_closable = closable;
    Q_EMIT changed();
}

void UpdateDialog::close()
{
    if (!m_closable || !m_shown)
        return;
    m_shown = false;
    Q_EMIT changed();
}

void UpdateDialog::openOfficialSite()
{
    if (auto *opener = PluginRegistry::get<UrlOpener>(QString::fromLatin1(PluginName::urlOpener)))
        opener->open(QUrl(AppConfig::instance()->officialPageUrl()));
}
