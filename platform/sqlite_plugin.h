#pragma once

#include <QObject>

// Makes the SQLite driver available to App (the dictionary and the object database).
class SqlitePlugin : public QObject
{
    Q_OBJECT
public:
    explicit SqlitePlugin(QObject *parent = nullptr);
    Q_INVOKABLE bool isAvailable() const;
};
