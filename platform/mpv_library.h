#pragma once

#include <QLoggingCategory>
#include <mpv/client.h>

// "varuno.player": the library and the player that uses it log as one.
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)

// libmpv's functions, loaded when first needed instead of by the loader at process start: the
// library brings the whole media stack (tens of MB and over a hundred milliseconds).
struct MpvApi
{
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminateDestroy;
    decltype(&mpv_set_option_string) setOptionString;
    decltype(&mpv_set_property) setProperty;
    decltype(&mpv_set_property_string) setPropertyString;
    decltype(&mpv_observe_property) observeProperty;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback;
    decltype(&mpv_command_async) commandAsync;
    decltype(&mpv_wait_event) waitEvent;
    decltype(&mpv_error_string) errorString;
};

namespace MpvLibrary {
// Starts loading on a worker thread and returns at once.
void loadInBackground();
// The functions, loaded here if no worker started; null when libmpv cannot be loaded.
const MpvApi *api();
}
