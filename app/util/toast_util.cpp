/*
 * Keeps one notice object for the whole run, marked as C++-owned so that a QML engine does not
 * delete it.
 */
#include "util/toast_util.h"

#include <QQmlEngine>

ToastUtil *ToastUtil::instance()
{
    static ToastUtil *self = new ToastUtil();
    return self;
}

ToastUtil *ToastUtil::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ToastUtil::show(const QString &text)
{
    Q_EMIT instance()->toastRequested(text, durationMs);
}
