/*
 * Picks Qt Quick's software renderer or leaves the toolkit's default. apply() has gather() fill a
 * Facts from the platform name, the environment and the X server, passes it to decide() and sets
 * the graphics API from the answer. decide() reads nothing but its argument, so a hand-made Facts
 * is enough to try a case.
 */
#include "platform/scene_backend.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <cstdlib>
#include <iterator>

#ifdef VARUNO_HAS_XCB
#include <xcb/xcb.h>
#endif

Q_LOGGING_CATEGORY(lcScene, "varuno.scene")

namespace SceneBackend {

namespace {
bool truthy(const QByteArray &value)
{
    // " True " and "1" count as set; an unset variable, "0" and "No" do not.
    const QByteArray v = value.trimmed().toLower();
    return !v.isEmpty() && v != "0" && v != "false" && v != "no";
}

#ifdef VARUNO_HAS_XCB
// The server's extensions asked for all at once: one round trip.
void readExtensions(xcb_connection_t *connection, Facts &facts)
{
    const struct
    {
        const char *name;
        bool Facts::*field;
    } wanted[] = {{"GLX", &Facts::glx}, {"DRI2", &Facts::dri2}, {"DRI3", &Facts::dri3}, {"NV-GLX", &Facts::nvidiaGlx}};
    xcb_query_extension_cookie_t cookies[std::size(wanted)];
    // Every request is sent before the first reply is awaited; waiting inside this loop would cost
    // a round trip per extension.
    for (size_t i = 0; i < std::size(wanted); ++i)
        cookies[i] = xcb_query_extension(connection, uint16_t(qstrlen(wanted[i].name)), wanted[i].name);
    for (size_t i = 0; i < std::size(wanted); ++i) {
        xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookies[i], nullptr);
        // A null reply, which xcb gives on an error, counts as an absent extension.
        facts.*(wanted[i].field) = reply && reply->present;
        // The caller owns xcb replies, and free() accepts null.
        free(reply);
    }
}
#endif
}

Choice decide(const Facts &facts)
{
    // Tested first so that an explicit Qt setting wins even when LIBGL_ALWAYS_SOFTWARE=1 is also
    // present.
    if (!facts.quickBackend.isEmpty() || !facts.rhiBackend.isEmpty())
        return Choice::toolkit;
    if (truthy(facts.alwaysSoftware))
        return Choice::software;
    const QByteArray gallium = facts.galliumDriver.trimmed().toLower();
    if (gallium == "llvmpipe" || gallium == "softpipe")
        return Choice::software;
    // An X server without direct rendering leaves Mesa nothing but drawing on the processor.
    if (facts.platform == QLatin1String("xcb") && (!facts.glx || (!facts.dri2 && !facts.dri3 && !facts.nvidiaGlx)))
        return Choice::software;
    // Reached on xcb with, for example, GLX and DRI3; GLX alone gives software. Other platforms
    // ignore the extension flags.
    return Choice::toolkit;
}

Facts gather()
{
    Facts facts;
    facts.platform = QGuiApplication::platformName();
    facts.quickBackend = qgetenv("QT_QUICK_BACKEND");
    facts.rhiBackend = qgetenv("QSG_RHI_BACKEND");
    facts.alwaysSoftware = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    facts.galliumDriver = qgetenv("GALLIUM_DRIVER");
#ifdef VARUNO_HAS_XCB
    // Flags that are not read here stay false, which decide() takes on xcb as no direct rendering.
    if (facts.platform == QLatin1String("xcb")) {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (xcb_connection_t *connection = x11->connection())
                readExtensions(connection, facts);
        }
    }
#endif
    return facts;
}

Choice apply()
{
    // The static's initialiser runs once, so later calls return the first answer even if the
    // environment has changed.
    static const Choice chosen = [] {
        const Facts facts = gather();
        const Choice choice = decide(facts);
        if (choice == Choice::software)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcScene).nospace() << "scene drawn by "
                                  << (choice == Choice::software ? "software" : "the toolkit's choice") << " (platform "
                                  << facts.platform << ", DRI2 " << facts.dri2 << ", DRI3 " << facts.dri3 << ", NV-GLX "
                                  << facts.nvidiaGlx << ")";
        return choice;
    }();
    return chosen;
}

}
