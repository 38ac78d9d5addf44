#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace DownloadStateEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(DownloadState)
// The stored state of a download is the index of its value.
enum class DownloadState { willDownload = 0, downloading = 1, didDownload = 2, failed = 3 };
Q_ENUM_NS(DownloadState)
}
using DownloadState = DownloadStateEnum::DownloadState;

QString toString(DownloadState state);
