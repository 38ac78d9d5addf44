#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Menksoft text for the rest of the desktop: Unicode Mongolian for screen readers and the
// clipboard.
class MenksoftText : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Menksoft)
    QML_SINGLETON
public:
    static MenksoftText *instance();
    static MenksoftText *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static QString toUnicode(const QString &menksoft);
    // The spoken name of a control that shows only an icon, in Unicode Mongolian; empty for
    // an unknown key.
    Q_INVOKABLE static QString controlName(const QString &key);
    // Puts the text on the clipboard as Unicode, its Menksoft form kept for pasting back.
    Q_INVOKABLE static void copy(const QString &menksoft);

private:
    explicit MenksoftText(QObject *parent = nullptr) : QObject(parent) {}
};
