#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace PlayModeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(PlayMode)
enum class PlayMode { loop, single, random };
Q_ENUM_NS(PlayMode)
}
using PlayMode = PlayModeEnum::PlayMode;

QString storedName(PlayMode mode);
// "PlayMode." followed by the name.
QString toString(PlayMode mode);
std::optional<PlayMode> playModeFromStoredName(const QString &name);
PlayMode nextPlayMode(PlayMode mode);
