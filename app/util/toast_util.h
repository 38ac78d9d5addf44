#pragma once

#include <QObject>
#include <QString>

// Short notices over the window; the toast host in the root object shows them.
class ToastUtil : public QObject
{
    Q_OBJECT
public:
    explicit ToastUtil(QObject *parent = nullptr) : QObject(parent) {}
    static constexpr int durationMs = 2300;

    Q_INVOKABLE void show(const QString &text) { Q_EMIT toastRequested(text, durationMs); }

Q_SIGNALS:
    void toastRequested(const QString &text, int durationMs);
};
