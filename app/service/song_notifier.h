#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DesktopNotifications;
class MediaSessionHandler;
class QNetworkAccessManager;
class QNetworkReply;

// Tells the desktop which song has begun while the listener is in another window: the
// song's name and singer, then again with its cover once that has loaded.
class SongNotifier : public QObject
{
    Q_OBJECT
public:
    // The pictures come through the given network (bounded, web addresses only).
    SongNotifier(MediaSessionHandler *session, DesktopNotifications *notifications, QNetworkAccessManager *pictures,
                 QObject *parent = nullptr);

    // Whether the listener is away from the window (not active, or minimised).
    void setAway(std::function<bool()> away) { m_away = std::move(away); }
    // Songs that begin from now on may be told; the one restored at start is not.
    void arm() { m_armed = true; }

private:
    void onItem();
    MediaSessionHandler *m_session;
    DesktopNotifications *m_notifications;
    QNetworkAccessManager *m_pictures;
    std::function<bool()> m_away;
    bool m_armed = false;
    QString m_lastId;
    QPointer<QNetworkReply> m_cover;
};
