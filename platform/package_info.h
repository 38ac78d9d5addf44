#pragma once

#include <QObject>
#include <QString>

// The program's name, identifier and version, as the build fixed them.
class PackageInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString appName() const;
    Q_INVOKABLE QString packageName() const;
    Q_INVOKABLE QString version() const;
};
