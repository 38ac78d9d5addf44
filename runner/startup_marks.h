#pragma once

class QQuickWindow;

// Start-up moments for the benchmarks: with VARUNO_BENCH_MARKS set, each is written to standard
// error once as "mark <name> <ns>" on the monotonic clock: the window mapped ("mapped"), the
// first frame out ("firstFrame"), the first frame after the home modules arrived ("home"), and
// the first after every home picture in the window was drawn ("pictures").
namespace StartupMarks {
void install(QQuickWindow *window);
}
