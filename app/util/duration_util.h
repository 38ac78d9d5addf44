#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class DurationUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // "H:MM:SS.ffffff" (hours unpadded, a leading "-" when negative).
    static QString standardText(qint64 microseconds);
    // Characters 2 to 6 of the standard text: "03:25" for 3 minutes 25 seconds. The hour is
    // not shown, so 1 hour 5 minutes reads "05:00".
    static QString mmss(qint64 milliseconds);
    Q_INVOKABLE QString format(qint64 milliseconds) const { return mmss(milliseconds); }

    static DurationUtil *create(QQmlEngine *, QJSEngine *) { return new DurationUtil(); }
};
