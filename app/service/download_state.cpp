/*
 * Gives each download state a printable name, "DownloadState." plus the lower-case enumerator; a
 * value outside the four falls through to an empty string.
 */
#include "service/download_state.h"

QString toString(DownloadState state)
{
    switch (state) {
    case DownloadState::willDownload:
        return QStringLiteral("DownloadState.willDownload");
    case DownloadState::downloading:
        return QStringLiteral("DownloadState.downloading");
    case DownloadState::didDownload:
        return QStringLiteral("DownloadState.didDownload");
    case DownloadState::failed:
        return QStringLiteral("DownloadState.failed");
    }
    return {};
}
