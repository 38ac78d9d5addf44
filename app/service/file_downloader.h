#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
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
        // Stopped: the listener called the transfer off.
        enum Kind { Completed, ServerError, TransferError, FileError, Cancelled, Stopped };
        Kind kind = TransferError;
        int status = -1; // the HTTP status, -1 when none came
        QString message;
    };
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Calls a running transfer off; made by the caller, armed by the transfer while it runs.
    struct Stop
    {
        bool requested = false;
        std::function<void()> abort;
        void request()
        {
            requested = true;
            if (abort)
                abort();
        }
    };

    // The slowest transfer kept: fewer bytes than this in one stall window (stallTimeoutMs)
    // gives the download up.
    static constexpr qint64 minimumBytesPerWindow = 4096;

    // No bytes for stallTimeoutMs, or under the floor for a whole window, is a TransferError.
    // The progress is told in bytes written to the file, against the announced length (or -1).
    static QCoro::Task<Outcome> download(ApiNetwork *network, QUrl url, QString filePath, Progress progress,
                                         int stallTimeoutMs, std::shared_ptr<Stop> stop = nullptr);
};
