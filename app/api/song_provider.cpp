/*
 * Makes the song calls: each builds its body and converter, then awaits one of the two base
 * helpers. Downloading, sharing and the new songs go through postModel, which shows a failure to
 * the user; details and the like mark go through postResult, so their failures stay silent. An
 * empty optional means no value came.
 */
#include "api/song_provider.h"

#include "bo/json_reader.h"

#include <QLoggingCategory>

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

Q_DECLARE_LOGGING_CATEGORY(lcApi)

bool SongProvider::needForceLogin(const QString &path) const
{
    // Only the download needs a signed-in user. The whole path is compared, so "/pcsong/getPath",
    // used by detail(), passes without one.
    return path == QLatin1String("/download/getPath");
}

QCoro::Task<std::optional<SongDetailBo>> SongProvider::detail(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    Converter<SongDetailBo> convert = whole<SongDetailBo>();
    const QString path = QStringLiteral("/pcsong/getPath");
    auto r = co_await postResult<SongDetailBo>(std::move(convert), path, body);
    // The error goes no further than the debug log; the caller just sees an empty optional.
    if (r.error)
        qCDebug(lcApi) << "song details failed:" << r.error->toString();
    co_return r.value;
}

QCoro::Task<std::optional<bool>> SongProvider::isLike(QString songId)
{
    RequestBody body{{QStringLiteral("songid"), songId}};
    auto converter = [](const QJsonObject &o) {
        // A missing or different "isLike" gives false and not an error, so an empty optional is
        // left to mean that the call itself brought no answer.
        return Result<bool>::ok(JsonReader::textOf(o.value(QStringLiteral("isLike"))) == QLatin1String("1"));
    };
    Converter<bool> convert = converter;
    const QString path = QStringLiteral("/Palbum/isLikeMusic");
    auto r = co_await postResult<bool>(std::move(convert), path, body);
    co_return r.value;
}

QCoro::Task<std::optional<SongDetailBo>> SongProvider::download(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    Converter<SongDetailBo> converter = whole<SongDetailBo>();
    const QString path = QStringLiteral("/download/getPath");
    co_return co_await postModel<SongDetailBo>(std::move(converter), path, body);
}

QCoro::Task<std::optional<QString>> SongProvider::share(QString songId)
{
    RequestBody body{{QStringLiteral("songid"), songId}};
    auto converter = [](const QJsonObject &o) {
        JsonReader r(o, "share");
        const QString link = r.text("link");
        // An error met by the reader becomes a failed result, which postModel shows like a failed
        // call.
        return r.ok() ? Result<QString>::ok(link) : Result<QString>::fail(r.error());
    };
    Converter<QString> convert = converter;
    const QString path = QStringLiteral("/pcsong/sharing");
    co_return co_await postModel<QString>(std::move(convert), path, body);
}

QCoro::Task<std::optional<QList<SongBo>>> SongProvider::newSongs()
{
    // listOf is strict: one song that does not decode fails the whole list.
    Converter<QList<SongBo>> converter = &BaseApiProvider::listOf<SongBo>;
    const QString path = QStringLiteral("/pcsong/getNewSong");
    co_return co_await postModel<QList<SongBo>>(std::move(converter), path);
}
