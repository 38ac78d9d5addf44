#pragma once

#include "main/app.h"
#include "support/quick_waits.h"
#include "support/test_fixture.h"
#include "controller/base_controller.h"
#include "db/object_db.h"
#include "controller/controllers.h"
#include "main/pages.h"
#include "main/registry.h"
#include "main/router.h"
#include "util/get_util.h"
#include "session/shared_key.h"
#include "session/shared_util.h"
#include "platform/scene_backend.h"
#include "platform/url_opener.h"
#include "session/user_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace frametest {

// A QML error in any of our files fails the running test.
inline void failOnQmlErrors()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(
        "ReferenceError|TypeError|is not defined|Cannot assign|Unable to assign|Binding loop|non-existent property|"
        "Cannot anchor|failed to load")));
}

// Whether fixture() starts the stand-in service; set before its first use.
inline bool &withStandin()
{
    static bool with = false;
    return with;
}

// A fresh home of this test program alone, so no other test's queue or play mode carries
// over; the stand-in service only when withStandin() was set.
inline TestFixture &fixture()
{
    return programFixture(withStandin());
}

// Changes to the configuration of the services, set before their first use.
inline std::function<void(ServicesConfig &)> &adjustServices()
{
    static std::function<void(ServicesConfig &)> adjust;
    return adjust;
}

// The program's services on that home, deleted while the application still exists.
inline Services &services()
{
    return programServices(withStandin(), adjustServices());
}

inline void prepareStores()
{
    services();
}

inline UserUtil *user()
{
    return services().user();
}

inline void signIn(const QString &userId, const QString &cover = {})
{
    user()->login(userId, cover, QStringLiteral("token"));
}

// Signs out without the navigation that the real sign-out does first.
inline void signOutQuietly()
{
    services().settings()->remove(SharedKey::userId);
    services().settings()->remove(SharedKey::cover);
    user()->setUserId(QString());
    user()->setCover(QString());
}

// Leaves only a fresh home route on the stack and lets the removed controllers go.
inline void resetRoutes()
{
    services().pages()->offAll(VarunoPage::tabHome, [](int, const Router::Opened &) { return false; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records every address the program asks to open instead of opening it.
struct OpenedUrls
{
    QList<QUrl> urls;
    UrlOpener *opener = nullptr;
    void install()
    {
        if (!opener) {
            opener = services().urlOpener();
            opener->setOpenFunction([this](const QUrl &u) {
                urls << u;
                return true;
            });
        }
    }
};

// Items found by object name anywhere under the root, delegates included (they have no
// QObject parent, so the visual tree is walked).
inline void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item)
        return;
    if (item->objectName() == name)
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}
inline QList<QQuickItem *> findAll(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    collect(root, name, out);
    return out;
}
// The first visible item of that name.
inline QQuickItem *findVisible(QQuickItem *root, const QString &name)
{
    for (QQuickItem *item : findAll(root, name)) {
        if (item->isVisible() && item->opacity() > 0)
            return item;
    }
    return nullptr;
}
inline QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
inline void click(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

// Waits until the pictures on screen have arrived (or failed) and faded in, and nothing else
// in the window moves any more.
inline void waitUntilSettled(QQuickWindow *window)
{
    auto settled = [window] {
        for (QQuickItem *p : findAll(window->contentItem(), QStringLiteral("tesmarPicture"))) {
            if (p->isVisible() && p->property("status").toInt() == 2 /* Loading */)
                return false;
        }
        return true;
    };
    auto faded = [window] {
        for (QQuickItem *p : findAll(window->contentItem(), QStringLiteral("tesmarPicture"))) {
            if (p->isVisible() && p->property("status").toInt() == 1 /* Ready */ && p->opacity() < 1)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(faded(), 15000);
    QCOMPARE(quicktest::waitUntilStill(window), QString());
}

#ifdef SCREENSHOT_DIR
// Saves the settled window as SCREENSHOT_DIR/<name>.png.
inline void screenshot(QQuickWindow *window, const QString &name)
{
    waitUntilSettled(window);
    if (QTest::currentTestFailed())
        return;
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(window->grabWindow().save(QStringLiteral(SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}
#endif

// The program's root object in a view of the given size, as the runner shows it.
inline std::unique_ptr<QQuickView> showApp(QSize size = QSize(App::windowWidth, App::windowHeight))
{
    // Drawn as the program draws it on this machine.
    SceneBackend::apply();
    auto view = std::make_unique<QQuickView>();
    services().downloads();
    App::prepareRootView(view.get(), &services());
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Varuno/main/MyApp.qml")));
    view->resize(size);
    view->show();
    return view;
}

}
