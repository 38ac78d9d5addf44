#pragma once

#include <QString>
#include <optional>

enum class PlayMode { loop, single, random };

QString storedName(PlayMode mode);
// "PlayMode." followed by the name.
QString toString(PlayMode mode);
std::optional<PlayMode> playModeFromStoredName(const QString &name);
PlayMode nextPlayMode(PlayMode mode);
