#include "api/search_provider.h"

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

QCoro::Task<std::optional<SearchBo>> SearchProvider::search(QString str)
{
    RequestBody body{{QStringLiteral("str"), str}};
    Converter<SearchBo> converter = whole<SearchBo>();
    const QString path = QStringLiteral("/pcsong/search");
    co_return co_await postModel<SearchBo>(std::move(converter), path, body);
}
