#pragma once

#include "controller/base_controller.h"
#include "model/home_module_list_model.h"

class AppConfig;
class GetUtil;
class HomeProvider;
class JumpBoExt;
class UpdateDialog;
class UrlOpener;
class VersionProvider;

// State of the home tab: the server's modules, each band's items, and where clicks lead.
class HomeController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(RecordListModelBase *modules READ modules CONSTANT)
public:
    struct Collaborators
    {
        HomeProvider *homeApi = nullptr;
        VersionProvider *versionApi = nullptr;
        GetUtil *dialogs = nullptr;
        AppConfig *config = nullptr;
        UpdateDialog *updateDialog = nullptr;
        UrlOpener *opener = nullptr;
        // Where the modules' targets lead.
        const JumpBoExt *jumps = nullptr;
        // The installer kinds downloaded here; others lead to the official website.
        QStringList installerKinds;
    };
    explicit HomeController(Collaborators with, QObject *parent = nullptr);

    HomeModuleListModel *modules() const { return m_modules; }

    QCoro::Task<> onReload() override;
    // Fetches the modules (the retry of the error view runs only this).
    QCoro::Task<> load();
    Q_INVOKABLE void retry() { load(); }
    // Asks the server whether a newer version exists and offers it as the answer says.
    QCoro::Task<> checkUpdate();
    // The pause before the version check, so the home screen comes first.
    static constexpr int updateCheckDelayMs = 1000;

    // The module header's "more", and an item's "data"; nothing without a target.
    Q_INVOKABLE void openMore(int module);
    Q_INVOKABLE void openItem(int module, int item);

private:
    void openInBrowser(const QString &address) const;
    Collaborators m_with;
    HomeModuleListModel *m_modules;
};
