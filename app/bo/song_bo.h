#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class PlayingDo;
class DownloadDo;

// A song in a list.
class SongBo
{
    Q_GADGET
    QML_VALUE_TYPE(song)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString sn MEMBER sn)
    Q_PROPERTY(QString photosText READ photosText)
    Q_PROPERTY(QString idsText READ idsText)
    Q_PROPERTY(bool isVip READ isVip)
public:
    QString id;
    std::optional<QJsonValue> ids;
    QString name;
    QString sn;
    std::optional<bool> vip;
    std::optional<QString> photos;

    static Result<SongBo> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString toString() const;

    QString photosText() const { return photos.value_or(QString()); }
    // The text form of ids: "null" when absent.
    QString idsText() const;
    bool isVip() const { return vip.value_or(false); }
    bool operator==(const SongBo &other) const;
    PlayingDo toPlayingDo() const;
};

// A song with what is needed to play it.
class SongDetailBo : public SongBo
{
    Q_GADGET
    QML_VALUE_TYPE(songDetail)
    Q_PROPERTY(QString pathText READ pathText)
    Q_PROPERTY(QString lrcText READ lrcText)
public:
    std::optional<QString> path;
    std::optional<QString> lrc;
    std::optional<qint64> listingpay;

    static Result<SongDetailBo> fromJson(const QJsonObject &json);
    QString toString() const;
    QString pathText() const { return path.value_or(QString()); }
    QString lrcText() const { return lrc.value_or(QString()); }
    // A new download record (waiting, created now); fails without a path or a cover.
    Result<DownloadDo> toDownload() const;
};

Q_DECLARE_METATYPE(SongBo)
Q_DECLARE_METATYPE(SongDetailBo)
