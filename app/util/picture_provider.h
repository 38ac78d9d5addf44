#pragma once

#include "util/image_cache.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickAsyncImageProvider>
#include <QThread>
#include <QThreadPool>
#include <functional>

// Pictures from the network, cut to the box they are shown in and given their rounded corners
// once, when decoded, so the scene draws each as a plain texture: no layer and no shader per
// picture, which in software GL cost most of an idle frame.
//
// Address: image://picture/<corner radius in device pixels>/<web address>. The size asked for
// (the Image's sourceSize, in device pixels) is the box: with both sides the picture is scaled
// to cover it and cut to it at the centre; with one side it keeps its own shape.
//
// Each address is fetched once per run however many boxes show it and however often they are
// made again: requests for an address on its way share it, and the last pictures' bytes are
// kept in memory. The disk cache serves an address it holds without asking the server again.
class PictureProvider : public QQuickAsyncImageProvider
{
public:
    explicit PictureProvider(PictureNetwork::Limits limits = {});
    ~PictureProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The picture in `bytes` scaled and cut to `box` (device pixels; a side of 0 follows the
    // picture's shape), its corners rounded by `radius`. A null image and `error` when the
    // bytes are not a picture.
    static QImage shape(const QByteArray &bytes, QSize box, int radius, QString *error);
    // "<radius>/<address>" split; false when the id is not of that form.
    static bool parseId(const QString &id, int *radius, QUrl *address);

private:
    class Fetcher;
    // Runs the decoding on the pool unless the program is ending; false then.
    bool decode(std::function<void()> job);
    void stopDecoding();

    QThread m_thread;
    Fetcher *m_fetcher;
    QThreadPool m_decoders;
    QMutex m_decoding;
    bool m_ending = false;
};

// Lives on the provider's own thread: one network, the requests on their way, the bytes kept.
class PictureProvider::Fetcher : public QObject
{
public:
    using Done = std::function<void(const QByteArray &bytes, const QString &error)>;
    explicit Fetcher(PictureNetwork::Limits limits);
    // Calls done (on this thread) with the address's bytes or why there are none.
    void fetch(const QUrl &address, const Done &done);

private:
    PictureNetwork::Limits m_limits;
    PictureNetwork *m_network = nullptr;
    QHash<QUrl, QList<Done>> m_waiting;
    QCache<QUrl, QByteArray> m_kept;
};
