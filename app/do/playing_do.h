/*
 * Declares the value type for an entry of the stored queue: fromSong() makes one from a song, and
 * toSongBo() turns it back after loading.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

class SongBo;

// One song of the stored play queue.
class PlayingDo
{
    Q_GADGET
public:
    PlayingDo() = default;
    PlayingDo(QString id, QString ids, QString name, QString singer, std::optional<bool> vip = std::nullopt);

    const QString &id() const { return m_id; }
    const QString &ids() const { return m_ids; }
    const QString &name() const { return m_name; }
    const QString &singer() const { return m_singer; }
    const std::optional<bool> &vip() const { return m_vip; }

    SongBo toSongBo() const;
    static PlayingDo fromSong(const SongBo &song);
    // Compares all five fields, so an entry without vip differs from one where it is false.
    bool operator==(const PlayingDo &) const = default;

private:
    QString m_id, m_ids, m_name, m_singer;
    std::optional<bool> m_vip;
};

Q_DECLARE_METATYPE(PlayingDo)
