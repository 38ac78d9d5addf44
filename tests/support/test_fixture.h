#pragma once

#include "main/services.h"
#include "platform/plugin_registry.h"
#include "support/memory_credential_store.h"
#include "support/standin_process.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class AudioPlayer;

// A fresh home for one test program: home, config, data and cache folders in a temporary
// folder, settings and the object database there, an in-memory credential store, the
// package-info plug-in, and on request the stand-in service on free ports with the
// program's configuration pointed at it. Each services() is a fresh composition root on that
// home: a second one is the program started again.
class TestFixture
{
public:
    TestFixture();
    ~TestFixture();

    // False, with the reason in error(), when the stand-in could not be started.
    bool setUp(bool withStandin = true);
    QString error() const { return m_error; }

    StandinProcess &standin() { return m_standin; }
    MemoryCredentialStore *credentials() const { return m_credentials; }
    QString path(const QString &name) const { return m_home.filePath(name); }
    QString databasePath() const { return path(QStringLiteral("objects.sqlite")); }

    // Services on this home's database and settings, with the player that makePlayer makes
    // (libmpv on the null output when none is given). The database is opened.
    std::unique_ptr<Services> services(std::function<AudioPlayer *()> makePlayer = {}) const;
    // The same with the caller's own changes to the configuration.
    std::unique_ptr<Services> services(ServicesConfig config) const;
    // The configuration services() starts from.
    ServicesConfig config() const;
    // The platform plug-ins the services get (the credential store, package info).
    PluginRegistry &plugins() { return m_plugins; }
    QString settingsPath() const { return path(QStringLiteral("settings.ini")); }

    // Signs the user in at the stand-in and in the program.
    void signIn(Services &services, const QString &userId);

private:
    QTemporaryDir m_home;
    StandinProcess m_standin;
    MemoryCredentialStore *m_credentials = nullptr;
    PluginRegistry m_plugins;
    QString m_error;
};

// One fresh home for the whole test program (the stand-in started on it when asked for the
// first time), and one composition root on it, deleted while the application still exists.
TestFixture &programFixture(bool withStandin = false);
// adjust changes the configuration of the root when this call makes it.
Services &programServices(bool withStandin = false, const std::function<void(ServicesConfig &)> &adjust = {});
