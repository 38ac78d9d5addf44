#include "singer_provider.h"

QCoro::Task<std::optional<QList<SingerBo>>> SingerProvider::singers(QString str)
{
    RequestBody body{{QStringLiteral("str"), str}};
    co_return co_await postModel<QList<SingerBo>>(&BaseApiProvider::listOf<SingerBo>,
                                                  QStringLiteral("/psinger/getlist"), body);
}

QCoro::Task<std::optional<SingerDetailBo>> SingerProvider::singer(QString id)
{
    RequestBody body{{QStringLiteral("id"), id}};
    co_return co_await postModel<SingerDetailBo>(whole<SingerDetailBo>(), QStringLiteral("/psinger/getSongList"), body);
}
