#include "search_provider.h"

QCoro::Task<std::optional<SearchBo>> SearchProvider::search(QString str)
{
    RequestBody body{{QStringLiteral("str"), str}};
    co_return co_await postModel<SearchBo>(whole<SearchBo>(), QStringLiteral("/pcsong/search"), body);
}
