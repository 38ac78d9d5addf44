// One link as a caller hands it over (the command line, another start, the desktop's Open).
#include "fuzz_check.h"

#include "main/app_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    QString why;
    const std::optional<AppLink> link = AppLink::parse(text, &why);
    if (!link) {
        FUZZ_CHECK(!why.isEmpty());
        return 0;
    }
    // What opening a link relies on without looking again.
    FUZZ_CHECK(text.size() <= AppLink::maxLength);
    FUZZ_CHECK(pageOfRoute(routeOf(link->page)) == link->page);
    const QString id = link->params.value(QStringLiteral("id")).toString();
    FUZZ_CHECK(id.size() <= AppLink::maxIdLength);
    FUZZ_CHECK(link->params.size() <= 1);
    return 0;
}
