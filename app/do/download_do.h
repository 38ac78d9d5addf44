#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

class SongDetailBo;

// One song the user asked to download. Objects handed out by the database are shared and
// always show the last committed values.
class DownloadDo
{
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString singer READ singer CONSTANT)
    Q_PROPERTY(QString cover READ cover CONSTANT)
    Q_PROPERTY(int state READ state CONSTANT)
public:
    DownloadDo() = default;
    DownloadDo(QString id, QString ids, QString name, QString singer, QString path, QString cover, int state,
               QDateTime createTime, std::optional<QString> lrc = std::nullopt);

    const QString &id() const { return m_id; }
    const QString &ids() const { return m_ids; }
    const QString &name() const { return m_name; }
    const QString &singer() const { return m_singer; }
    const QString &path() const { return m_path; }
    const QString &cover() const { return m_cover; }
    const std::optional<QString> &lrc() const { return m_lrc; }
    int state() const { return m_state; }
    const QDateTime &createTime() const { return m_createTime; }

    // A copy showing another state; the stored object is unchanged.
    DownloadDo withState(int state) const
    {
        DownloadDo copy = *this;
        copy.m_state = state;
        return copy;
    }
    SongDetailBo toSongDetail() const;
    QString toString() const;

private:
    friend class ObjectDb;
    QString m_id, m_ids, m_name, m_singer, m_path, m_cover;
    std::optional<QString> m_lrc;
    int m_state = 0;
    QDateTime m_createTime;
};

Q_DECLARE_METATYPE(DownloadDo)
