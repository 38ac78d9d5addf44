#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

// Notices on the desktop through its notification service (org.freedesktop.Notifications on
// the session bus). One notice stands at a time: each replaces the one before rather than
// stacking under it.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxTextLength = 300;
    static constexpr int maxImageSide = 256;

    DesktopNotifications(QString appName, QString desktopEntry, QObject *parent = nullptr);

    // Whether the desktop has a notification service running or ready to start.
    bool available() const;
    // Sends the notice; false when there is no service to send it to.
    bool show(const QString &summary, const QString &body, const QImage &image = {});

Q_SIGNALS:
    // The service has taken a notice and numbered it.
    void shown(uint id);

private:
    struct Notice
    {
        QString summary, body;
        QImage image;
    };
    void send(const Notice &notice);
    QString m_appName;
    QString m_desktopEntry;
    uint m_lastId = 0;
    // A notice sent before the one ahead was numbered would stand beside it: it waits.
    bool m_waiting = false;
    std::optional<Notice> m_next;
};
