#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Short notices over the window; the toast host in the root object shows them.
class ToastUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ToastUtil *instance();
    static ToastUtil *create(QQmlEngine *, QJSEngine *);
    static constexpr int durationMs = 2300;

    Q_INVOKABLE static void show(const QString &text);

Q_SIGNALS:
    void toastRequested(const QString &text, int durationMs);

private:
    explicit ToastUtil(QObject *parent = nullptr) : QObject(parent) {}
};
