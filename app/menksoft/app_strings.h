#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// (Named app_strings: a plain strings.h would shadow the C library header.)
// The translation table: every caption is looked up here by key. A key the table lacks
// yields the key itself.
class Strings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Strings *instance();
    static Strings *create(QQmlEngine *, QJSEngine *);

    // Locale key to (text key to text); the one locale is "mn_CN".
    static QHash<QString, QHash<QString, QString>> keys();
    static const QHash<QString, QString> &table();

    static QString get(const QString &key);
    // Replaces "@name" by each parameter's value, parameter by parameter.
    static QString get(const QString &key, const QVariantMap &params);

    Q_INVOKABLE QString text(const QString &key) const { return get(key); }
    Q_INVOKABLE QString textWith(const QString &key, const QVariantMap &params) const { return get(key, params); }

private:
    explicit Strings(QObject *parent = nullptr) : QObject(parent) {}
};
