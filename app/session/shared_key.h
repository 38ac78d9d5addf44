#pragma once

#include <QString>

// Keys of the settings store; each carries the name its value is stored under.
enum class SharedKey { deviceId, userId, cover, token, playMode, playingSongId, volume };

QString storedName(SharedKey key);
// "SharedKey." followed by the value's name.
QString toString(SharedKey key);
// Keys order by their stored names (plain string order), not by declaration order.
int compareSharedKeys(SharedKey a, SharedKey b);
inline bool operator<(SharedKey a, SharedKey b)
{
    return compareSharedKeys(a, b) < 0;
}
