#pragma once

#include <QObject>
#include <QString>
#include <qcorotask.h>

// Result of one credential store operation.
struct CredentialResult
{
    enum Status { Ok, NotFound, Unavailable };
    Status status = Unavailable;
    QString value;
    QString error;
};

// The operating system's protected store for secrets. Implementations never log values.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<CredentialResult> read(QString key) = 0;
    virtual QCoro::Task<CredentialResult> write(QString key, QString value) = 0;
    virtual QCoro::Task<CredentialResult> remove(QString key) = 0;
};
