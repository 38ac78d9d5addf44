#pragma once

#include "bo/result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Reads one JSON object field by field with the records' rules: a required field must be
// present with a value of its kind, an optional one may be missing or null, and a value of
// the wrong kind fails the whole record. The first failure is kept; later reads are no-ops.
class JsonReader
{
public:
    JsonReader(const QJsonObject &object, const char *record) : m_object(object), m_record(record) {}
    // Fails unless the value is a JSON object.
    static std::optional<QJsonObject> objectOf(const QJsonValue &value, const char *record, QString *error);

    QString text(const char *key);
    std::optional<QString> optText(const char *key);
    qint64 integer(const char *key);
    std::optional<qint64> optInteger(const char *key);
    // Any JSON value as it came; absent when missing or null.
    std::optional<QJsonValue> optAny(const char *key);

    template<typename T>
    std::optional<T> optRecord(const char *key)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull() || !m_error.isEmpty())
            return std::nullopt;
        return decode<T>(v, key);
    }
    template<typename T>
    T record(const char *key)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!m_error.isEmpty())
            return T();
        if (v.isUndefined() || v.isNull()) {
            missing(key);
            return T();
        }
        return decode<T>(v, key).value_or(T());
    }
    template<typename T>
    QList<T> list(const char *key)
    {
        QList<T> out;
        const std::optional<QJsonArray> array = arrayAt(key);
        if (!array)
            return out;
        for (const QJsonValue &e : *array) {
            auto item = decode<T>(e, key);
            if (!item)
                return {};
            out << *item;
        }
        return out;
    }

    // The same, but an element that cannot be read is left out (and logged) instead of failing
    // the record: for lists where one bad entry must not hide the others.
    template<typename T>
    QList<T> listKeepingGood(const char *key)
    {
        QList<T> out;
        const std::optional<QJsonArray> array = arrayAt(key);
        if (!array)
            return out;
        for (const QJsonValue &e : *array) {
            Result<T> item = e.isObject() ? T::fromJson(e.toObject())
                                          : Result<T>::fail(QStringLiteral("not an object"));
            if (item.isOk())
                out << item.value();
            else
                dropped(key, item.error());
        }
        return out;
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    // The text form of an "any" value: a string as it is, a number as the server wrote it.
    static QString textOf(const QJsonValue &value);

private:
    // The list under the key; none (with the error noted) when it is missing or not a list.
    std::optional<QJsonArray> arrayAt(const char *key)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!m_error.isEmpty())
            return std::nullopt;
        if (v.isUndefined() || v.isNull()) {
            missing(key);
            return std::nullopt;
        }
        if (!v.isArray()) {
            wrongKind(key, "a list");
            return std::nullopt;
        }
        return v.toArray();
    }
    template<typename T>
    std::optional<T> decode(const QJsonValue &v, const char *key)
    {
        if (!v.isObject()) {
            wrongKind(key, "an object");
            return std::nullopt;
        }
        Result<T> r = T::fromJson(v.toObject());
        if (!r.isOk()) {
            fail(QStringLiteral("%1.%2: %3").arg(QLatin1String(m_record), QLatin1String(key), r.error()));
            return std::nullopt;
        }
        return r.value();
    }
    void missing(const char *key);
    void dropped(const char *key, const QString &why) const;
    void wrongKind(const char *key, const char *expected);

    QJsonObject m_object;
    const char *m_record;
    QString m_error;
};
