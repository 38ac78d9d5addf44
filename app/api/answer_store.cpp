/*
 * Keeps answers as one JSON file per call, named by a hash of the call's key.
 * BaseApiProvider::send asks kept first, builds the key with keyOf, and then uses put after a good
 * answer or get when the service is out of reach. The folder is the only shared state, so a copy
 * of the store can write from another thread.
 */
#include "api/answer_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcApi)

namespace {
// Fields every call carries; they say nothing about which answer it is.
const QStringList commonFields{QStringLiteral("deviceid"), QStringLiteral("platform"), QStringLiteral("appversion"),
                               QStringLiteral("token"), QStringLiteral("userid")};
}

AnswerStore::AnswerStore(QString folder, qint64 maxBytes) : m_folder(std::move(folder)), m_maxBytes(maxBytes)
{
}

bool AnswerStore::kept(const QString &path)
{
    static const QStringList paths{
        QStringLiteral("/home/homelist"),           QStringLiteral("/Pcalbumsong/albumlist"),
        QStringLiteral("/PcAlbumSong/getSongList"), QStringLiteral("/psinger/getlist"),
        QStringLiteral("/psinger/getSongList"),     QStringLiteral("/pcsong/getNewSong"),
        QStringLiteral("/PAlbum/getUserAlbum"),     QStringLiteral("/Palbum/getAlbumList"),
    };
    return paths.contains(path);
}

// These paths must also be in kept, and they get the user id in their key, so one user is not
// shown another's albums.
bool AnswerStore::personal(const QString &path)
{
    return path == QLatin1String("/PAlbum/getUserAlbum") || path == QLatin1String("/Palbum/getAlbumList");
}

QString AnswerStore::keyOf(const QString &path, const RequestBody &ownFields, const QString &userId)
{
    RequestBody own;
    // Sorting makes the key independent of the order in which a caller set its fields: a then b
    // and b then a lead to the same file.
    QStringList keys = ownFields.keys();
    keys.sort();
    for (const QString &k : std::as_const(keys)) {
        if (!commonFields.contains(k))
            own.set(k, ownFields.value(k));
    }
    QString key = path + QLatin1Char('\n') + QString::fromUtf8(own.toJson());
    if (personal(path))
        key += QStringLiteral("\nuser:") + userId;
    return key;
}

QString AnswerStore::fileOf(const QString &key) const
{
    // The key holds slashes, line breaks and JSON, which do not fit a file name; the hash gives 64
    // hexadecimal characters whatever its length.
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".json");
}

void AnswerStore::put(const QString &key, const QJsonObject &answer)
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return;
    const QByteArray bytes = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    // One very long answer (an album of a hundred thousand songs) would push every other out.
    if (bytes.size() > m_maxBytes / 2)
        return;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier answer whole and a get at the same moment does not read half a file.
    QSaveFile file(fileOf(key));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // Only a convenience: the screen already has its answer.
        qCDebug(lcApi).noquote() << "an answer could not be kept:" << file.errorString();
        return;
    }
    trim();
}

std::optional<QJsonObject> AnswerStore::get(const QString &key) const
{
    if (m_folder.isEmpty())
        return std::nullopt;
    QFile file(fileOf(key));
    // The size is checked before readAll, so an oversized file is not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > m_maxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcApi).noquote() << "a kept answer is damaged and is dropped:" << error.errorString();
        // Closed before removal because Windows does not delete a file that is still open.
        file.close();
        QFile::remove(file.fileName());
        return std::nullopt;
    }
    return doc.object();
}

void AnswerStore::trim()
{
    QFileInfoList files = QDir(m_folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    qint64 total = 0;
    for (const QFileInfo &f : std::as_const(files))
        total += f.size();
    if (total <= m_maxBytes)
        return;
    // The oldest by writing time come first. Reading with get does not renew a file, but a new put
    // for the same key does.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo &f : std::as_const(files)) {
        if (total <= m_maxBytes)
            break;
        // Only a file really removed is subtracted, so after a failure the loop goes on to the
        // next oldest. With four files of 10 MB and a bound of 32 MB, one goes and 30 MB stay.
        if (QFile::remove(f.filePath()))
            total -= f.size();
    }
}
