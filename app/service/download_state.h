#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DownloadStateEnum : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DownloadState)
    QML_UNCREATABLE("an enumeration")
public:
    // The stored state of a download is the index of its value.
    // Unscoped, so QML reads the values by the type's name; the class keeps C++ names apart.
    enum Value {
        willDownload = 0,
        downloading = 1,
        didDownload = 2,
        failed = 3,
        // QML reads only capitalised names.
        WillDownload = willDownload,
        Downloading = downloading,
        DidDownload = didDownload,
        Failed = failed
    };
    Q_ENUM(Value)
};
using DownloadState = DownloadStateEnum::Value;

QString toString(DownloadState state);
