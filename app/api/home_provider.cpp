#include "home_provider.h"

QCoro::Task<std::optional<QList<HomeModule>>> HomeProvider::home()
{
    co_return co_await postModel<QList<HomeModule>>(&BaseApiProvider::listOf<HomeModule>,
                                                    QStringLiteral("/home/homelist"));
}
