#pragma once

#include "controller/base_controller.h"

#include <optional>

class ApiNetwork;
class PathProvider;
class ToastUtil;
class UrlOpener;

// The installer download behind the update dialog: one download per registered controller,
// its progress from 0 to 1.
class UpdateController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the update dialog")
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString address READ address CONSTANT)
public:
    // What the download works with (the opener and paths may be missing).
    struct Collaborators
    {
        ApiNetwork *network = nullptr;
        PathProvider *paths = nullptr;
        UrlOpener *opener = nullptr;
        ToastUtil *toasts = nullptr;
    };
    UpdateController(QString address, Collaborators with, QObject *parent = nullptr);
    double progress() const { return m_progress; }
    QString address() const { return m_address; }
    // The download ended without opening the installer.
    bool failed() const { return m_failed; }

    QCoro::Task<> onReload() override;
    QCoro::Task<> download();

    // Where an installer from this address is kept: its last path segment in the folder, or
    // none for a name that is empty, "." or "..", or that would leave the folder. A file
    // already there is never overwritten: a number is added to the name.
    static std::optional<QString> installerPath(const QString &address, const QString &folder);
    // Whether the installer's publisher is verified. This system has no code-signature check
    // for ".exe" and ".dmg" files, so none is.
    static bool verified(const QString &path);

    // The installer kinds this system runs (file-name endings); another system's installer is
    // of no use here.
    static QStringList ownInstallerKinds();
    // Where an update at this address leads: this system's installer is downloaded; another
    // system's installer is replaced by the official website, opened like any page.
    struct Target
    {
        QString address;
        bool installer = false;
    };
    static Target target(const QString &address, const QStringList &ownKinds, const QString &officialPage);

Q_SIGNALS:
    void progressChanged();
    // The download ended (the file was opened, or "failed" was shown).
    void finished(bool opened);

private:
    void setProgress(double progress);
    void fail();
    Collaborators m_with;
    QString m_address;
    double m_progress = 0;
    bool m_started = false;
    bool m_failed = false;
};
