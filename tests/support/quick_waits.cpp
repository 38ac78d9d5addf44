#include "support/quick_waits.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace quicktest {

namespace {

QString nameOf(const QObject *o)
{
    const QString type = QString::fromLatin1(o->metaObject()->className());
    return o->objectName().isEmpty() ? type : type + u' ' + o->objectName();
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return qAbs(x - y) <= 1e-6 * qMax(1.0, qAbs(y));
    }
    return a == b;
}

// Whether an animation runs on its own rather than as part of a group, a Behavior or a
// transition (those report through their owner).
bool standalone(const QObject *animation)
{
    const QObject *owner = animation->parent();
    return !owner
        || !(owner->inherits("QQuickAbstractAnimation") || owner->inherits("QQuickBehavior")
             || owner->inherits("QQuickTransition"));
}

void check(QObject *o, QStringList &out)
{
    if (o->inherits("QQuickPopup")) {
        // Shown but not yet fully open, or closing but not yet gone.
        if (o->property("visible").toBool() != o->property("opened").toBool())
            out << nameOf(o) + QStringLiteral(" opening or closing");
    } else if (o->inherits("QQuickTransition")) {
        // A page stack's or popup's own say it better: an interrupted page change has been
        // seen to leave its transition "running" for good.
        const QObject *owner = o->parent();
        const bool ownerSays = owner && (owner->inherits("QQuickStackView") || owner->inherits("QQuickPopup"));
        if (!ownerSays && o->property("running").toBool())
            out << nameOf(o) + QStringLiteral(" running");
    } else if (o->inherits("QQuickStackView")) {
        if (o->property("busy").toBool())
            out << nameOf(o) + QStringLiteral(" changing pages");
    } else if (o->inherits("QQuickFlickable")) {
        if (o->property("moving").toBool())
            out << nameOf(o) + QStringLiteral(" moving");
    } else if (o->inherits("QQuickBehavior")) {
        if (!o->property("enabled").toBool())
            return;
        const QVariant target = o->property("targetValue");
        const auto property = o->property("targetProperty").value<QQmlProperty>();
        if (target.isValid() && property.isValid() && !sameValue(property.read(), target))
            out << nameOf(o) + QStringLiteral(" on ") + property.name() + QStringLiteral(" under way");
    } else if (o->inherits("QQuickAbstractAnimation")) {
        // Animation.Infinite is negative.
        if (standalone(o) && o->property("running").toBool() && o->property("loops").toInt() >= 0)
            out << nameOf(o) + QStringLiteral(" running");
    }
}

// The object tree and the visual tree both: delegates have no QObject parent, and
// Behaviors, transitions and popups are no items.
void walk(QObject *o, QSet<QObject *> &seen, QStringList &out)
{
    if (!o || seen.contains(o))
        return;
    seen.insert(o);
    check(o, out);
    for (QObject *child : o->children())
        walk(child, seen, out);
    if (auto *item = qobject_cast<QQuickItem *>(o)) {
        for (QQuickItem *child : item->childItems())
            walk(child, seen, out);
    }
}

}

QStringList inMotion(QQuickWindow *window)
{
    QStringList out;
    QSet<QObject *> seen;
    walk(window->contentItem(), seen, out);
    if (QQuickTest::qIsPolishScheduled(window))
        out << QStringLiteral("layout pending");
    return out;
}

QString waitUntilStill(QQuickWindow *window, int timeoutMs)
{
    QStringList moving;
    const bool still = QTest::qWaitFor(
        [&] {
        moving = inMotion(window);
        return moving.isEmpty();
        },
        timeoutMs);
    return still ? QString() : moving.join(QStringLiteral(", "));
}

}
