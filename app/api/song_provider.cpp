#include "song_provider.h"

#include "json_reader.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApi)

bool SongProvider::needForceLogin(const QString &path) const
{
    return path == QLatin1String("/download/getPath");
}

QCoro::Task<std::optional<SongDetailBo>> SongProvider::detail(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    auto r = co_await postResult<SongDetailBo>(whole<SongDetailBo>(), QStringLiteral("/pcsong/getPath"), body);
    if (r.error)
        qCDebug(lcApi) << "song details failed:" << r.error->toString();
    co_return r.value;
}

QCoro::Task<std::optional<bool>> SongProvider::isLike(QString songId)
{
    RequestBody body{{QStringLiteral("songid"), songId}};
    auto converter = [](const QJsonObject &o) {
        return Result<bool>::ok(JsonReader::textOf(o.value(QStringLiteral("isLike"))) == QLatin1String("1"));
    };
    auto r = co_await postResult<bool>(converter, QStringLiteral("/Palbum/isLikeMusic"), body);
    co_return r.value;
}

QCoro::Task<std::optional<SongDetailBo>> SongProvider::download(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    co_return co_await postModel<SongDetailBo>(whole<SongDetailBo>(), QStringLiteral("/download/getPath"), body);
}

QCoro::Task<std::optional<QString>> SongProvider::share(QString songId)
{
    RequestBody body{{QStringLiteral("songid"), songId}};
    auto converter = [](const QJsonObject &o) {
        JsonReader r(o, "share");
        const QString link = r.text("link");
        return r.ok() ? Result<QString>::ok(link) : Result<QString>::fail(r.error());
    };
    co_return co_await postModel<QString>(converter, QStringLiteral("/pcsong/sharing"), body);
}

QCoro::Task<std::optional<QList<SongBo>>> SongProvider::newSongs()
{
    co_return co_await postModel<QList<SongBo>>(&BaseApiProvider::listOf<SongBo>,
                                                QStringLiteral("/pcsong/getNewSong"));
}
