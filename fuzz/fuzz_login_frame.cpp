// One text frame of the sign-in socket, as the socket hands it over.
#include "fuzz_check.h"

#include "bo/login_tcp_bo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString frame = QString::fromUtf8(fuzz::bytes(data, size));
    const std::optional<LoginFrame> read = LoginFrame::read(frame);
    if (!read)
        return 0;
    // What the controller relies on without looking again.
    switch (read->type) {
    case 0:
        FUZZ_CHECK(!read->code.isEmpty());
        break;
    case 1:
        FUZZ_CHECK(read->user && !read->user->id.isEmpty());
        break;
    default:
        FUZZ_CHECK(!read->user);
        break;
    }
    return 0;
}
