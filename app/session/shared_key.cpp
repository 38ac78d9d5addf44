/*
 * Gives each settings key its stored text, on which the printed form and the ordering both rest.
 */
#include "session/shared_key.h"

QString storedName(SharedKey key)
{
    // Changing one of these texts leaves values saved under the old one unread.
    switch (key) {
    case SharedKey::deviceId:
        return QStringLiteral("deviceId");
    case SharedKey::userId:
        return QStringLiteral("userId");
    case SharedKey::cover:
        return QStringLiteral("cover");
    case SharedKey::token:
        return QStringLiteral("token");
    case SharedKey::playMode:
        return QStringLiteral("playMode");
    case SharedKey::playingSongId:
        return QStringLiteral("playingSongId");
    case SharedKey::volume:
        return QStringLiteral("volume");
    }
    return {};
}

QString toString(SharedKey key)
{
    return QStringLiteral("SharedKey.") + storedName(key);
}

int compareSharedKeys(SharedKey a, SharedKey b)
{
    // By this order cover comes before deviceId, though it is declared after it.
    return QString::compare(storedName(a), storedName(b));
}
