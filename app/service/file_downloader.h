#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <qcorotask.h>

class ApiNetwork;

// Streams one address into a file, creating missing folders; the whole body never sits in
// memory. Tells an error answer of the server apart from other failures.
class FileDownloader
{
public:
    struct Outcome
    {
        // Cancelled: the program is ending (ApiNetwork::cancelAll), nothing went wrong.
        enum Kind { Completed, ServerError, TransferError, FileError, Cancelled };
        Kind kind = TransferError;
        int status = -1; // the HTTP status, -1 when none came
        QString message;
    };
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // The slowest transfer kept: fewer bytes than this in one stall window (stallTimeoutMs)
    // gives the download up.
    static constexpr qint64 minimumBytesPerWindow = 4096;

    // No bytes for stallTimeoutMs, or under the floor for a whole window, is a TransferError.
    static QCoro::Task<Outcome> download(ApiNetwork *network, QUrl url, QString filePath, Progress progress,
                                         int stallTimeoutMs);
};
