#include "pages.h"

#include "router.h"
#include "user_util.h"

void Pages::install()
{
    auto page = [](const char *file) {
        return QUrl(QStringLiteral("qrc:/qt/qml/Varuno/page/") + QString::fromLatin1(file));
    };
    Router::instance()->setRoutes({
        {tabHome, page("HomePage.qml"), {}},
    });
    Router::instance()->setInitialRoute(tabHome);
    // Sign-out first returns to a fresh home tab above the first route.
    UserUtil::instance()->setNavigateHome([]() -> QCoro::Task<> {
        return Router::instance()->offAll(tabHome, [](int index, const Router::Opened &) {
            return index == 0;
        });
    });
}
