/*
 * Writes start-up moments to standard error for benchmarks, and does nothing unless an environment
 * variable asks for it. An event filter reports the first expose, while two handlers of the same
 * frameSwapped signal share static atomics. The queued handler searches the item tree on the
 * window's thread and raises a flag; the direct one finds the flag at a later swap and prints the
 * mark with that swap's time.
 */
#include "runner/startup_marks.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace {
void mark(const char *name)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "mark %s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

class MappedWatch : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Expose events also come when a window is covered or hidden, hence the isExposed() test.
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            mark("mapped");
            watched->removeEventFilter(this);
        }
        return false;
    }
};

bool homeShown(QQuickItem *item)
{
    if (!item)
        return false;
    if (item->objectName() == QLatin1String("homeModules") && item->isVisible() && item->property("count").toInt() > 0)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), homeShown);
}

// The pictures of the home screen that are in the window: how many, how many drawn.
void countPictures(QQuickItem *item, const QRectF &window, int *shown, int *ready)
{
    if (!item || !item->isVisible())
        return;
    // Pictures without a source, or scrolled outside the window, are not waited for.
    if (item->objectName() == QLatin1String("tesmarPicture") && !item->property("source").toUrl().isEmpty()
        && item->mapRectToScene(item->boundingRect()).intersects(window)) {
        ++*shown;
        // Ready, and its fade in done.
        if (item->property("status").toInt() == 1 && item->opacity() >= 1.0)
            ++*ready;
    }
    for (QQuickItem *child : item->childItems())
        countPictures(child, window, shown, ready);
}

QQuickItem *homeModules(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (item->objectName() == QLatin1String("homeModules"))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = homeModules(child))
            return found;
    }
    return nullptr;
}

bool homePicturesDrawn(QQuickWindow *window)
{
    int shown = 0, ready = 0;
    countPictures(homeModules(window->contentItem()), QRectF(QPointF(0, 0), window->size()), &shown, &ready);
    // Without shown > 0, a home screen with no pictures yet would pass as done, since 0 equals 0.
    return shown > 0 && ready == shown;
}
}

namespace StartupMarks {
void install(QQuickWindow *window)
{
    if (qEnvironmentVariableIsEmpty("VARUNO_BENCH_MARKS"))
        return;
    window->installEventFilter(new MappedWatch(window));
    // Swaps are reported on the render thread: the time is taken there, the look at the
    // items on the window's thread.
    static std::atomic<int> frames{0};
    static std::atomic<bool> homeReady{false}, homeMarked{false}, picturesReady{false}, picturesMarked{false};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
        if (frames++ == 0)
            mark("firstFrame");
        // exchange() returns the old value, so the mark is printed at one swap and skipped at
        // later ones.
        if (homeReady && !homeMarked.exchange(true))
            mark("home");
        if (picturesReady && !picturesMarked.exchange(true))
            mark("pictures");
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
        if (!homeReady && homeShown(window->contentItem())) {
            homeReady = true;
            // Asks for one more frame: a scene at rest might not swap again, and the mark is
            // printed only at a swap.
            window->update();
        }
        if (homeReady && !picturesReady && homePicturesDrawn(window)) {
            picturesReady = true;
            window->update();
        }
        },
        Qt::QueuedConnection);
}
}
