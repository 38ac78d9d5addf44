#pragma once

#include <QQmlNetworkAccessManagerFactory>

// Pictures for QML come through a disk cache in the cache location.
class ImageCacheFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
    static QString cacheDirectory();
};
