#pragma once

#include "controller/update_controller.h"

#include <QObject>
#include <QPointer>

class AppConfig;
class Controllers;

// The installer download dialog's program-wide side: whether it shows, whether it may be
// closed, and the download it follows. The root object draws it.
class UpdateDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool closable READ closable NOTIFY changed)
    Q_PROPERTY(UpdateController *controller READ controller NOTIFY changed)
public:
    UpdateDialog(Controllers *controllers, UpdateController::Collaborators download, AppConfig *config,
                 QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    bool closable() const { return m_closable; }
    UpdateController *controller() const { return m_controller; }

    // Shows the dialog for the installer; the registered download is reused, else one for
    // this address is registered, which starts it.
    void show(const QString &address, bool closable);
    Q_INVOKABLE void close();
    Q_INVOKABLE void openOfficialSite();

Q_SIGNALS:
    void changed();

private:
    Controllers *m_controllers;
    UpdateController::Collaborators m_download;
    AppConfig *m_config;
    bool m_shown = false;
    bool m_closable = true;
    QPointer<UpdateController> m_controller;
};
