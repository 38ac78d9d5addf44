#pragma once

#include "standin/catalogue.h"

#include <QDir>
#include <QList>
#include <QString>

// Makes the content files once into the data folder: audio through sox, lame and flac,
// pictures through QPainter. Files are written under a temporary name and renamed, so two
// servers sharing one folder never read a half-written file.
class MediaBuilder
{
public:
    struct AudioSpec
    {
        QString path; // under the content root
        int seconds;
        bool flac;
        int rootHz;
    };

    explicit MediaBuilder(const QString &contentRoot);

    static QList<AudioSpec> audioPool();

    bool buildAudio(QString &error) const;
    bool buildPictures(const Catalogue &catalogue, QString &error) const;

    // A file of `megabytes` MB of non-compressible bytes for download benchmarks.
    QString benchFile(int megabytes, QString &error) const;
    static constexpr int maxBenchMegabytes = 2048;

private:
    bool makeAudio(const AudioSpec &spec, QString &error) const;
    bool run(const QString &program, const QStringList &arguments, QString &error) const;

    QDir m_root;
};
