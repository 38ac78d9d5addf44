#include "platform/mpv_library.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <future>
#include <mutex>

Q_LOGGING_CATEGORY(lcPlayer, "varuno.player")

namespace {
const MpvApi *load()
{
    static QLibrary library;
    static MpvApi api;
    // Never unloaded: Qt unloads libraries at exit, while libmpv's own threads may still be
    // winding down, and memory checkers can then no longer tell whose memory is left.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    // The current soname first, then the older one, then whatever the system calls libmpv.
    for (int version : {2, 1, -1}) {
        library.setFileNameAndVersion(QStringLiteral("mpv"), version);
        if (library.load())
            break;
    }
    if (!library.isLoaded()) {
        qCCritical(lcPlayer) << "libmpv could not be loaded:" << library.errorString();
        return nullptr;
    }
    bool complete = true;
    auto resolve = [&](auto &slot, const char *symbol) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(symbol));
        if (!slot) {
            qCCritical(lcPlayer) << "libmpv lacks" << symbol;
            complete = false;
        }
    };
    resolve(api.create, "mpv_create");
    resolve(api.initialize, "mpv_initialize");
    resolve(api.terminateDestroy, "mpv_terminate_destroy");
    resolve(api.setOptionString, "mpv_set_option_string");
    resolve(api.setProperty, "mpv_set_property");
    resolve(api.setPropertyString, "mpv_set_property_string");
    resolve(api.observeProperty, "mpv_observe_property");
    resolve(api.setWakeupCallback, "mpv_set_wakeup_callback");
    resolve(api.commandAsync, "mpv_command_async");
    resolve(api.waitEvent, "mpv_wait_event");
    resolve(api.errorString, "mpv_error_string");
    return complete ? &api : nullptr;
}

std::mutex guard;
std::shared_future<const MpvApi *> loaded;

void start(std::launch policy)
{
    std::lock_guard lock(guard);
    if (!loaded.valid())
        loaded = std::async(policy, load).share();
}
}

namespace MpvLibrary {
void loadInBackground()
{
    start(std::launch::async);
}

const MpvApi *api()
{
    start(std::launch::deferred);
    return loaded.get();
}
}
