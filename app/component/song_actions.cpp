/*
 * Builds a song row's menu and runs the chosen entry. The key strings tie it together: menuEntries
 * pairs each key from menuKeys with its text, and trigger compares the same keys, so a renamed key
 * has to change in both.
 */
#include "component/song_actions.h"

#include "bo/song_bo.h"
#include "menksoft/app_strings.h"
#include "service/play_service.h"
#include "menksoft/menksoft_text.h"

QStringList SongActions::menuKeys(bool canDelete)
{
    QStringList keys{QStringLiteral("listen"), QStringLiteral("listen_next"), QStringLiteral("copy")};
    if (canDelete)
        keys << QStringLiteral("delete");
    return keys;
}

QVariantList SongActions::menuEntries(bool canDelete) const
{
    QVariantList entries;
    for (const QString &key : menuKeys(canDelete))
        entries << QVariantMap{{QStringLiteral("text"), Strings::get(key)}, {QStringLiteral("key"), key}};
    return entries;
}

bool SongActions::trigger(const QString &key, const QVariant &song)
{
    // A song that does not convert to SongBo cannot be copied and gives false, like an unknown
    // key.
    if (key == QLatin1String("listen"))
        m_play()->playSong(song);
    else if (key == QLatin1String("listen_next"))
        m_play()->insertSong(song);
    else if (key == QLatin1String("copy") && song.canConvert<SongBo>())
        MenksoftText::copy(song.value<SongBo>().name);
    else
        return false;
    return true;
}
