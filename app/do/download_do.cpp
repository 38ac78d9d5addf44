/*
 * Builds a download record and converts it into a song detail for other code or into a line of
 * text.
 */
#include "do/download_do.h"

#include "bo/song_bo.h"

DownloadDo::DownloadDo(QString id, QString ids, QString name, QString singer, QString path, QString cover, int state,
                       QDateTime createTime, std::optional<QString> lrc)
    : m_id(std::move(id)), m_ids(std::move(ids)), m_name(std::move(name)), m_singer(std::move(singer)),
      m_path(std::move(path)), m_cover(std::move(cover)), m_lrc(std::move(lrc)), m_state(state),
      m_createTime(std::move(createTime))
{
}

SongDetailBo DownloadDo::toSongDetail() const
{
    SongDetailBo d;
    d.id = m_id;
    d.name = m_name;
    d.sn = m_singer;
    d.ids = QJsonValue(m_ids);
    d.photos = m_cover;
    d.path = m_path;
    d.lrc = m_lrc;
    return d;
}

// lrc is left out, and the time is written in ISO form with milliseconds, not in the database's
// own format.
QString DownloadDo::toString() const
{
    return QStringLiteral("_DownloadDo{id: ") + m_id + QStringLiteral(", ids: ") + m_ids + QStringLiteral(", name: ")
        + m_name + QStringLiteral(", singer: ") + m_singer + QStringLiteral(", path: ") + m_path
        + QStringLiteral(", cover: ") + m_cover + QStringLiteral(", state: ") + QString::number(m_state)
        + QStringLiteral(", createTime: ") + m_createTime.toString(Qt::ISODateWithMs) + QStringLiteral("}");
}
