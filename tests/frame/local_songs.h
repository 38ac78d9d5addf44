#pragma once

#include "service/download_service.h"
#include "service/download_state.h"
#include "db/object_db.h"
#include "frame_test_util.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace frametest {

// A mono 8 kHz 8-bit WAV file of the given length: a soft tone, so the player has real
// audio to decode.
inline bool writeWav(const QString &path, int seconds)
{
    const quint32 rate = 8000;
    const quint32 dataSize = rate * quint32(seconds);
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(36 + dataSize);
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out.append("data");
    u32(dataSize);
    for (quint32 i = 0; i < dataSize; ++i)
        out.append(char(128 + ((i / 20) % 2 ? 6 : -6)));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

struct SongSpec
{
    QString id;
    QString name;
    QString singer;
    DownloadState state = DownloadState::didDownload;
    QString path; // the audio address; a local file is written for downloaded songs
    int seconds = 120;
    QString cover = QStringLiteral("");
};

// Records the songs as downloads, newest last in the list given (so the first is oldest),
// and writes the files of the downloaded ones where the download service expects them.
inline bool addDownloads(const QList<SongSpec> &songs)
{
    auto *db = frametest::services().db();
    QDateTime t = QDateTime::currentDateTime().addSecs(-1000);
    for (const SongSpec &s : songs) {
        const QString ids = s.id.mid(1);
        const QString address = s.path.isEmpty() ? QStringLiteral("http://127.0.0.1:9/media/%1.wav").arg(s.id) : s.path;
        if (s.state == DownloadState::didDownload) {
            const auto file = services().downloads()->getDownloadPath(address, ids);
            if (!file || !writeWav(*file, s.seconds))
                return false;
        }
        t = t.addSecs(1);
        const DownloadDo row(s.id, ids, s.name, s.singer, address, s.cover, int(s.state), t);
        if (!db->write([&] { return db->addDownload(row); }))
            return false;
    }
    return true;
}

}
