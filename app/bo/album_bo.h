/*
 * A value type for one album, built by fromJson and open to QML through its properties. Optional
 * fields keep "absent" apart from "empty"; the READ functions flatten them to plain text for
 * display.
 */
#pragma once

#include "bo/result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <optional>

// An album or song list.
class AlbumBo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString userid MEMBER userid)
    Q_PROPERTY(QString fnum MEMBER fnum)
    Q_PROPERTY(QString photos MEMBER photos)
    Q_PROPERTY(QString nameText READ nameText)
    Q_PROPERTY(QString idsText READ idsText)
    Q_PROPERTY(QString resumeText READ resumeText)
    Q_PROPERTY(bool marked READ marked)
public:
    QString id;
    QString type;
    // Kept as raw JSON because its type is not fixed; idsText() turns it into text.
    std::optional<QJsonValue> ids;
    QString userid;
    QString fnum;
    QString photos;
    std::optional<QString> shareurl;
    std::optional<QString> resume;
    std::optional<QString> isfavorite;
    std::optional<QString> name;

    static Result<AlbumBo> fromJson(const QJsonObject &json);
    // A copy with the favourite count and/or mark replaced.
    AlbumBo copyWith(std::optional<QString> fnum, std::optional<QString> isfavorite) const;
    QString toString() const;
    QString nameText() const { return name.value_or(QString()); }
    QString idsText() const;
    // An absent text and an empty one look the same here; use the field itself to tell them apart.
    QString resumeText() const { return resume.value_or(QString()); }
    // Marked as a favourite by this user: "isfavorite" is "2".
    bool marked() const { return isfavorite == QStringLiteral("2"); }
    // Compares every field, the optional ones included, so an absent name differs from an empty
    // one.
    bool operator==(const AlbumBo &) const = default;
};

Q_DECLARE_METATYPE(AlbumBo)
