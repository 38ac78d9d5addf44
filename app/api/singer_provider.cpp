#include "api/singer_provider.h"

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

QCoro::Task<std::optional<QList<SingerBo>>> SingerProvider::singers(QString str)
{
    RequestBody body{{QStringLiteral("str"), str}};
    Converter<QList<SingerBo>> converter = &BaseApiProvider::listOf<SingerBo>;
    const QString path = QStringLiteral("/psinger/getlist");
    co_return co_await postModel<QList<SingerBo>>(std::move(converter), path, body);
}

QCoro::Task<std::optional<SingerDetailBo>> SingerProvider::singer(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    Converter<SingerDetailBo> converter = whole<SingerDetailBo>();
    const QString path = QStringLiteral("/psinger/getSongList");
    co_return co_await postModel<SingerDetailBo>(std::move(converter), path, body);
}
