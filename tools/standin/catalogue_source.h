#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The Latin spellings the catalogue is made from (data/catalogue_latin.txt).
class CatalogueSource
{
public:
    struct Singer
    {
        QString name;
        QString resume;
    };

    QList<Singer> singers;
    QStringList groups;
    QStringList titleWords;
    QStringList lyricWords;
    QStringList packages;
    QList<QStringList> users; // the fields of each [users] line
    QList<QPair<QString, QString>> messages;

    // Empty error means success.
    static CatalogueSource parse(const QString &text, QString &error);
    static CatalogueSource load(const QString &path, QString &error);
};
