/*
 * Tracks whether the service is in reach and finds the way back when it is not. A failed call
 * fixes the address to ask and starts the timer; when it runs out, a HEAD request goes out, and
 * its outcome either ends the offline state or starts a longer pause. A reported success ends the
 * state at once, and the desktop's network coming back cuts the pause short.
 */
#include "api/connectivity.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkInformation>

Q_DECLARE_LOGGING_CATEGORY(lcApi)

Connectivity::Connectivity(QNetworkAccessManager *manager, QObject *parent) : QObject(parent), m_manager(manager)
{
    // One shot for each start: the handler of a failed probe starts the next pause itself, so the
    // pause counts from the failure and not from the sending.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Connectivity::probe);
    followDesktopNetwork();
}

void Connectivity::followDesktopNetwork()
{
    // Where the system has a backend (NetworkManager); elsewhere the pauses alone find it.
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability r) {
        if (r == QNetworkInformation::Reachability::Online && m_offline)
            tryNow();
    });
}

bool Connectivity::unreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

void Connectivity::setOffline(bool offline)
{
    // Repeated reports of the same state end here, so listeners are told only of real changes.
    if (m_offline == offline)
        return;
    m_offline = offline;
    qCInfo(lcApi) << (offline ? "the service cannot be reached" : "the service is reached again");
    Q_EMIT offlineChanged();
    if (!offline)
        Q_EMIT restored();
}

bool Connectivity::offlineFor(const QUrl &service) const
{
    // The path plays no part: one failed call marks every path on the same scheme, host and port.
    return m_offline && service.scheme() == m_probeUrl.scheme() && service.host() == m_probeUrl.host()
        && service.port() == m_probeUrl.port();
}

void Connectivity::reportUnreachable(const QUrl &service)
{
    // Further failures while offline must not touch the timer: a pause grown to 8000 ms would fall
    // back to 1000 with each new report.
    if (m_offline)
        return;
    m_probeUrl = service;
    m_pauseMs = firstPauseMs;
    setOffline(true);
    m_timer.start(m_pauseMs);
}

void Connectivity::reportReached()
{
    m_timer.stop();
    m_pauseMs = firstPauseMs;
    setOffline(false);
}

void Connectivity::tryNow()
{
    if (!m_offline)
        return;
    m_timer.stop();
    probe();
}

void Connectivity::probe()
{
    // m_probe stays set until the reply finishes, so a tryNow() during a running probe sends no
    // second request.
    if (m_probe || !m_offline)
        return;
    QNetworkRequest request(m_probeUrl);
    request.setTransferTimeout(probeTimeoutMs);
    m_probe = m_manager->head(request);
    connect(m_probe, &QNetworkReply::finished, this, [this, reply = m_probe] {
        m_probe = nullptr;
        reply->deleteLater();
        // Any status counts, even 500, since some server had to send it. The error code alone
        // would not tell, because Qt also sets one for HTTP error statuses.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (answered || !unreachable(reply->error())) {
            reportReached();
            return;
        }
        // The pauses run 1000, 2000, 4000, 8000, 16000 and then 30000 ms, as 32000 is cut to the
        // maximum.
        m_pauseMs = std::min(m_pauseMs * 2, maxPauseMs);
        m_timer.start(m_pauseMs);
    });
}
