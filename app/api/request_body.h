#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// A JSON object that keeps its keys in the order they were first set; setting an existing
// key replaces its value in place.
class RequestBody
{
public:
    RequestBody() = default;
    RequestBody(std::initializer_list<QPair<QString, QJsonValue>> fields);

    void set(const QString &key, const QJsonValue &value);
    bool contains(const QString &key) const;
    QJsonValue value(const QString &key) const;
    QStringList keys() const;
    QByteArray toJson() const;

private:
    QList<QPair<QString, QJsonValue>> m_fields;
};
