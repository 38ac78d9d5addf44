#pragma once

#include <QObject>
#include <QString>

// The folders the program keeps its files in. Each is created on first request.
class PathProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString applicationSupportDir() const;
    Q_INVOKABLE QString documentsDir() const;
    Q_INVOKABLE QString downloadsDir() const;
    Q_INVOKABLE QString musicDir() const;
    Q_INVOKABLE QString cacheDir() const;
    Q_INVOKABLE QString configDir() const;
};
