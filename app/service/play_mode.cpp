/*
 * Turns play modes into the names kept in the settings and back, and steps through them in a ring:
 * loop, single, random, loop. The way back searches with storedName itself, so the two directions
 * cannot disagree; an unknown name gives nullopt.
 */
#include "service/play_mode.h"

QString storedName(PlayMode mode)
{
    switch (mode) {
    case PlayMode::loop:
        return QStringLiteral("loop");
    case PlayMode::single:
        return QStringLiteral("single");
    case PlayMode::random:
        return QStringLiteral("random");
    }
    return {};
}

QString toString(PlayMode mode)
{
    return QStringLiteral("PlayMode.") + storedName(mode);
}

std::optional<PlayMode> playModeFromStoredName(const QString &name)
{
    for (PlayMode m : {PlayMode::loop, PlayMode::single, PlayMode::random}) {
        if (storedName(m) == name)
            return m;
    }
    return std::nullopt;
}

PlayMode nextPlayMode(PlayMode mode)
{
    switch (mode) {
    case PlayMode::loop:
        return PlayMode::single;
    case PlayMode::single:
        return PlayMode::random;
    case PlayMode::random:
        return PlayMode::loop;
    }
    return PlayMode::loop;
}
