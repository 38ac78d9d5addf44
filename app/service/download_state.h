#pragma once

#include <QString>

// The stored state of a download is the index of its value.
enum class DownloadState { willDownload = 0, downloading = 1, didDownload = 2, failed = 3 };

QString toString(DownloadState state);
