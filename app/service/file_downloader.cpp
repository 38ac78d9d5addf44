#include "service/file_downloader.h"

#include "api/api_network.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <cerrno>
#include <memory>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QCoro::Task<FileDownloader::Outcome> FileDownloader::download(ApiNetwork *network, QUrl url, QString filePath,
                                                              Progress progress, int stallTimeoutMs,
                                                              std::shared_ptr<Stop> stop)
{
    Outcome out;
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
        out.kind = Outcome::FileError;
        out.message = QStringLiteral("cannot create the folder of ") + filePath;
        co_return out;
    }
    auto file = std::make_shared<QFile>(filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.kind = Outcome::FileError;
        out.message = file->errorString();
        co_return out;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(stallTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network->manager()->get(request);
    if (stop)
        stop->abort = [reply] { reply->abort(); };
    auto writeFailed = std::make_shared<QString>();
    // Counted as written, so the progress shown is what the file holds.
    auto received = std::make_shared<qint64>(0);
    auto drain = [reply, file, writeFailed, received, progress] {
        qint64 before = *received;
        // A reply that no longer reads (a closed one may still count bytes) ends the loop.
        while (reply->isReadable() && reply->bytesAvailable() > 0 && writeFailed->isEmpty()) {
            const QByteArray chunk = reply->read(256 * 1024);
            if (chunk.isEmpty())
                break;
            if (file->write(chunk) != chunk.size()) {
                *writeFailed = file->errorString();
                reply->abort();
            } else {
                *received += chunk.size();
            }
        }
        if (progress && *received != before) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            progress(*received, length.isValid() ? length.toLongLong() : -1);
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
    // A server that trickles (a byte now and then) never trips the transfer timeout: a
    // download that stays under the floor for a whole window is given up, so the retries and
    // the songs behind it can run.
    auto tooSlow = std::make_shared<bool>(false);
    QTimer floor;
    floor.setInterval(stallTimeoutMs);
    qint64 windowStart = 0;
    QObject::connect(&floor, &QTimer::timeout, reply, [&windowStart, received, tooSlow, reply] {
        if (*received - windowStart < minimumBytesPerWindow) {
            *tooSlow = true;
            reply->abort();
        }
        windowStart = *received;
    });
    floor.start();
    const ApiNetwork::InFlight inFlight(*network);
    auto watched = qCoro(reply);
    co_await watched.waitForFinished();
    if (stop)
        stop->abort = nullptr;
    floor.stop();
    drain();
    reply->deleteLater();
    // On the disk, not only handed to the system, before it may replace an earlier copy.
    // The system's own reason (a full disk above all) is kept: the file's error string does
    // not see what fsync says.
    QString flushError;
    bool flushed = file->flush();
    if (!flushed)
        flushError = file->errorString();
#ifdef Q_OS_UNIX
    if (flushed && ::fsync(file->handle()) != 0 && errno != EINVAL) {
        flushed = false;
        flushError = qt_error_string(errno);
    }
#endif
    file->close();

    if (stop && stop->requested) {
        out.kind = Outcome::Stopped;
        out.message = QStringLiteral("called off");
        co_return out;
    }
    if (ApiNetwork::wasCancelled(reply)) {
        out.kind = Outcome::Cancelled;
        out.message = QStringLiteral("the program is ending");
        co_return out;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.status = status.isValid() ? status.toInt() : -1;
    if (!writeFailed->isEmpty() || !flushed) {
        out.kind = Outcome::FileError;
        out.message = writeFailed->isEmpty() ? flushError : *writeFailed;
        co_return out;
    }
    if (out.status >= 300 || (out.status >= 0 && out.status < 200)) {
        out.kind = Outcome::ServerError;
        out.message = reply->errorString();
        co_return out;
    }
    if (*tooSlow) {
        out.kind = Outcome::TransferError;
        out.message = QStringLiteral("the transfer stayed under %1 bytes in %2 ms")
                          .arg(minimumBytesPerWindow)
                          .arg(stallTimeoutMs);
        co_return out;
    }
    if (reply->error() != QNetworkReply::NoError) {
        out.kind = Outcome::TransferError;
        out.message = reply->errorString();
        co_return out;
    }
    // A body shorter than announced is a cut-off transfer, whatever the socket said.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && QFileInfo(filePath).size() < length.toLongLong()) {
        out.kind = Outcome::TransferError;
        out.message = QStringLiteral("the transfer ended early");
        co_return out;
    }
    out.kind = Outcome::Completed;
    co_return out;
}
