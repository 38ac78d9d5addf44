#pragma once

#include "controller/base_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Controllers;
class SongProvider;

// The share link of one song, for the share dialog's QR code. A blank link, or one too
// long for a QR code, is a failure.
class ShareController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the share dialog")
    Q_PROPERTY(QString songId READ songId CONSTANT)
    Q_PROPERTY(QString link READ link NOTIFY stateChanged)
public:
    ShareController(QString songId, SongProvider *songApi, QObject *parent = nullptr)
        : BaseController(parent), m_songApi(songApi), m_songId(std::move(songId))
    {
    }
    QString songId() const { return m_songId; }
    QString link() const { return value().toString(); }

    QCoro::Task<> onReload() override;

private:
    SongProvider *m_songApi;
    QString m_songId;
};

// The share dialog's program-wide side: which song it shows and its controller, made for
// one opening and removed when it closes.
class ShareDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(ShareController *controller READ controller NOTIFY shownChanged)
public:
    ShareDialog(Controllers *controllers, SongProvider *songApi, QObject *parent = nullptr)
        : QObject(parent), m_controllers(controllers), m_songApi(songApi)
    {
    }
    static constexpr const char *owner = "shareDialog";

    bool shown() const { return m_controller != nullptr; }
    ShareController *controller() const { return m_controller; }
    Q_INVOKABLE void open(const QString &songId);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void shownChanged();

private:
    Controllers *m_controllers;
    SongProvider *m_songApi;
    QPointer<ShareController> m_controller;
};
