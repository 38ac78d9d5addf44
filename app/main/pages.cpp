#include "pages.h"

#include "router.h"

void Pages::install()
{
    auto page = [](const char *file) {
        return QUrl(QStringLiteral("qrc:/qt/qml/Varuno/page/") + QString::fromLatin1(file));
    };
    Router::instance()->setRoutes({
        {tabHome, page("HomePage.qml"), {}},
    });
    Router::instance()->setInitialRoute(tabHome);
}
