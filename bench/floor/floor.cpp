// The floor the start-up figures are measured against: the least a Qt Quick program costs,
// one window with one text. It reports the same moments as the program (VARUNO_BENCH_MARKS),
// written out here so that it links nothing of ours.
#include <QEvent>
#include <QGuiApplication>
#include <QQuickView>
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
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            mark("mapped");
            watched->removeEventFilter(this);
        }
        return false;
    }
};
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    MappedWatch watch;
    view.installEventFilter(&watch);
    bool first = true;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&first] {
        if (first) {
            first = false;
            mark("firstFrame");
        }
        },
        Qt::DirectConnection);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/floor/Floor.qml")));
    view.resize(880, 670);
    view.show();
    return app.exec();
}
