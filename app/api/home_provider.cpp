#include "api/home_provider.h"

// Every argument of a co_await call is a named value: GCC 12 destroys temporaries in a
// co_await expression twice.

QCoro::Task<std::optional<QList<HomeModule>>> HomeProvider::home()
{
    // One module the program cannot read must not hide the others.
    Converter<QList<HomeModule>> converter = &BaseApiProvider::listKeepingGood<HomeModule>;
    const QString path = QStringLiteral("/home/homelist");
    co_return co_await postModel<QList<HomeModule>>(std::move(converter), path);
}

std::optional<QList<HomeModule>> HomeProvider::lastHome() const
{
    const std::optional<QJsonObject> last = lastAnswer(QStringLiteral("/home/homelist"), RequestBody());
    if (!last)
        return std::nullopt;
    Result<QList<HomeModule>> modules = listKeepingGood<HomeModule>(*last);
    if (!modules.isOk())
        return std::nullopt;
    return modules.value();
}
