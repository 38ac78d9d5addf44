#include "api/home_provider.h"

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

QCoro::Task<std::optional<QList<HomeModule>>> HomeProvider::home()
{
    Converter<QList<HomeModule>> converter = &BaseApiProvider::listOf<HomeModule>;
    const QString path = QStringLiteral("/home/homelist");
    co_return co_await postModel<QList<HomeModule>>(std::move(converter), path);
}
