#pragma once

#include <QString>
#include <optional>
#include <utility>

// A decoded value or the reason it could not be decoded; never half of each.
template<typename T>
class Result
{
public:
    static Result ok(T value)
    {
        Result r;
        r.m_value = std::move(value);
        return r;
    }
    static Result fail(QString error)
    {
        Result r;
        r.m_error = std::move(error);
        return r;
    }
    bool isOk() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const QString &error() const { return m_error; }
    std::optional<T> toOptional() const { return m_value; }

private:
    std::optional<T> m_value;
    QString m_error;
};
