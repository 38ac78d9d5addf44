/*
 * Converts between a song and its stored queue entry, which keeps five of its values.
 */
#include "do/playing_do.h"

#include "bo/song_bo.h"

PlayingDo::PlayingDo(QString id, QString ids, QString name, QString singer, std::optional<bool> vip)
    : m_id(std::move(id)), m_ids(std::move(ids)), m_name(std::move(name)), m_singer(std::move(singer)), m_vip(vip)
{
}

SongBo PlayingDo::toSongBo() const
{
    SongBo s;
    s.id = m_id;
    s.name = m_name;
    s.sn = m_singer;
    s.ids = QJsonValue(m_ids);
    s.vip = m_vip;
    return s;
}

PlayingDo PlayingDo::fromSong(const SongBo &song)
{
    // vip is passed on as an optional, so an absent value does not turn into false.
    return PlayingDo(song.id, song.ids ? song.idsText() : QString(), song.name, song.sn, song.vip);
}
