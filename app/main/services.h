#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class AudioPlayer;
class DownloadService;
class LrcService;
class MediaSessionHandler;
class ObjectDb;
class PlayService;
class QJSEngine;
class QQmlEngine;
class SeekBarController;
class VarunoAudioHandler;

// What the program's services are built from; tests replace parts of it.
struct ServicesConfig
{
    // The object database file; empty for the application-data folder.
    QString databasePath;
    // Makes the audio player; unset for libmpv on the configured output.
    std::function<AudioPlayer *()> makePlayer;
};

// The composition root: builds every long-lived service in dependency order, hands each its
// collaborators, owns them, and deletes them in reverse order. The play queue and lyrics
// services (and so libmpv) are made on first use.
class Services : public QObject
{
    Q_OBJECT
public:
    explicit Services(ServicesConfig config = {}, QObject *parent = nullptr);
    ~Services() override;

    // Opens the object database; false (with the reason logged) when it cannot be used.
    bool openDatabase();
    // The database file could not be read at this start: it was moved aside and a new one made.
    bool databaseStartedAfresh() const { return m_databaseStartedAfresh; }
    ObjectDb *db() const { return m_db; }
    // The handler of the system media session; it reaches the play queue on demand.
    VarunoAudioHandler *audioHandler();
    DownloadService *downloads();
    PlayService *play();
    // Has the audio player get ready (libmpv loaded, the player made) on a worker thread.
    void preparePlayer();
    LrcService *lrc();
    SeekBarController *seekBar();
    // Whether the play queue service exists yet (nothing creates it just to ask).
    bool hasPlay() const { return m_play != nullptr; }

    // Makes these services the ones QML finds in this engine.
    void attach(QQmlEngine *engine);
    static Services *of(QJSEngine *engine);

private:
    template<typename T>
    T *keep(T *service)
    {
        m_owned.emplace_back(service);
        return service;
    }

    ServicesConfig m_config;
    // In creation order; deleted from the back.
    std::vector<std::unique_ptr<QObject>> m_owned;
    ObjectDb *m_db = nullptr;
    VarunoAudioHandler *m_audioHandler = nullptr;
    DownloadService *m_downloads = nullptr;
    AudioPlayer *m_player = nullptr;
    bool m_databaseStartedAfresh = false;
    PlayService *m_play = nullptr;
    LrcService *m_lrc = nullptr;
    SeekBarController *m_seekBar = nullptr;
};
