// Lyrics as the song record carries them, through the parser and the line lookup.
#include "fuzz_check.h"

#include "service/lrc_service.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const QList<LrcLineBo> lines = LrcService::parse(text);
    for (const LrcLineBo &line : lines) {
        // Times are bounded, so a position in milliseconds never overflows either.
        FUZZ_CHECK(line.timeUs >= -4000000000000000000LL && line.timeUs <= 4000000000000000000LL);
        (void)line.timeMs();
    }
    const qint64 probes[] = {std::numeric_limits<qint64>::min(),
                             -1,
                             0,
                             1500000,
                             lines.isEmpty() ? 0 : lines.first().timeUs,
                             lines.isEmpty() ? 0 : lines.last().timeUs,
                             std::numeric_limits<qint64>::max()};
    for (const qint64 at : probes) {
        const LrcLineBo line = LrcService::lineAt(lines, at);
        // Either nothing is being sung yet or the line is one of the song's.
        FUZZ_CHECK(line == LrcLineBo::empty() || lines.contains(line));
        FUZZ_CHECK(line == LrcLineBo::empty() || line.timeUs <= at);
    }
    // A tag on its own, as the parser cuts it out of a line.
    (void)LrcService::parseDuration(text);
    return 0;
}
