/*
 * Shows a desktop notification when the media session moves to another song, provided it is armed
 * and m_away returns true. The text goes out at once; the cover is downloaded, and the
 * notification is shown again with it if that song is still the latest.
 */
#include "service/song_notifier.h"

#include "platform/desktop_notifications.h"
#include "platform/media_session_handler.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

SongNotifier::SongNotifier(MediaSessionHandler *session, DesktopNotifications *notifications,
                           QNetworkAccessManager *pictures, QObject *parent)
    : QObject(parent), m_session(session), m_notifications(notifications), m_pictures(pictures)
{
    connect(m_session, &MediaSessionHandler::mediaItemChanged, this, &SongNotifier::onItem);
}

void SongNotifier::onItem()
{
    const std::optional<NowPlayingItem> &item = m_session->mediaItem();
    if (!item || item->id == m_lastId)
        return;
    // Recorded before the checks below, so a song skipped by them is not announced by a later
    // update with the same id.
    m_lastId = item->id;
    // Aborting finishes the old reply with an error, so its handler just deletes it.
    if (m_cover)
        m_cover->abort();
    if (!m_armed || !m_away || !m_away())
        return;
    const QString title = item->title;
    const QString artist = item->artist;
    if (!m_notifications->show(title, artist))
        return;
    const QUrl cover(item->artwork);
    if (!m_pictures || !cover.isValid() || cover.isEmpty())
        return;
    QNetworkReply *reply = m_pictures->get(QNetworkRequest(cover));
    m_cover = reply;
    const QString id = item->id;
    connect(reply, &QNetworkReply::finished, this, [this, reply, id, title, artist] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || id != m_lastId)
            return;
        const QImage image = QImage::fromData(reply->readAll());
        if (!image.isNull())
            m_notifications->show(title, artist, image);
    });
}
