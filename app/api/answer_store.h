#pragma once

#include "api/request_body.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The last answers of the catalogue calls, kept on disk so a screen has something to show
// when the service cannot be reached and home can be drawn before its answer comes. Kept by
// path and the caller's own request fields (never the common ones, so never the token), per
// signed-in user for the personal answers; the oldest go first beyond the size bound, and an
// answer over half of it is not kept.
class AnswerStore
{
public:
    static constexpr qint64 defaultMaxBytes = 32 * 1024 * 1024;
    explicit AnswerStore(QString folder, qint64 maxBytes = defaultMaxBytes);

    // Whether answers of this path are kept at all, and whether they belong to one user.
    static bool kept(const QString &path);
    static bool personal(const QString &path);
    // The key of a call: its path and its own fields, and the user for a personal path.
    static QString keyOf(const QString &path, const RequestBody &ownFields, const QString &userId);

    void put(const QString &key, const QJsonObject &answer);
    std::optional<QJsonObject> get(const QString &key) const;
    QString folder() const { return m_folder; }
    qint64 maxBytes() const { return m_maxBytes; }

private:
    QString fileOf(const QString &key) const;
    void trim();

    QString m_folder;
    qint64 m_maxBytes;
};
