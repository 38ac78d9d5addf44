#pragma once

#include "service/download_service.h"
#include "service/lrc_service.h"
#include "service/play_service.h"
#include "service/seek_bar_controller.h"

#include <QtQml/qqmlregistration.h>

// The services as QML singletons. Registered through these wrappers so the engine always
// asks the registry: a service with a public default constructor would otherwise get a
// second, engine-made instance that nothing else sees.
struct PlayServiceSingleton
{
    Q_GADGET
    QML_FOREIGN(PlayService)
    QML_NAMED_ELEMENT(PlayService)
    QML_SINGLETON
public:
    static PlayService *create(QQmlEngine *e, QJSEngine *j) { return PlayService::create(e, j); }
};

struct SeekBarControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(SeekBarController)
    QML_NAMED_ELEMENT(SeekBarController)
    QML_SINGLETON
public:
    static SeekBarController *create(QQmlEngine *e, QJSEngine *j) { return SeekBarController::create(e, j); }
};

struct LrcServiceSingleton
{
    Q_GADGET
    QML_FOREIGN(LrcService)
    QML_NAMED_ELEMENT(LrcService)
    QML_SINGLETON
public:
    static LrcService *create(QQmlEngine *e, QJSEngine *j) { return LrcService::create(e, j); }
};

struct DownloadServiceSingleton
{
    Q_GADGET
    QML_FOREIGN(DownloadService)
    QML_NAMED_ELEMENT(DownloadService)
    QML_SINGLETON
public:
    static DownloadService *create(QQmlEngine *e, QJSEngine *j) { return DownloadService::create(e, j); }
};
