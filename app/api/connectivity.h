#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

// Whether the service can be reached. A call that cannot reach it turns the program offline;
// from then on calls are not sent (they answer from the kept answers) while a probe tries
// again after growing pauses, and at once when the desktop says its network is back.
class Connectivity : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
public:
    static constexpr int firstPauseMs = 1000;
    static constexpr int maxPauseMs = 30000;
    static constexpr int probeTimeoutMs = 5000;

    explicit Connectivity(QNetworkAccessManager *manager, QObject *parent = nullptr);

    // The address the probe asks until a call names another; any HTTP answer from it means
    // the service is there.
    void setProbeUrl(const QUrl &url) { m_probeUrl = url; }
    QUrl probeUrl() const { return m_probeUrl; }
    bool offline() const { return m_offline; }
    // Whether calls to this service are known to be out of reach (another address is tried).
    bool offlineFor(const QUrl &service) const;
    // Failures that mean the service cannot be reached (as opposed to one that answered badly).
    static bool unreachable(QNetworkReply::NetworkError error);

    // What the calls saw.
    void reportUnreachable(const QUrl &service);
    void reportReached();
    // Probes now instead of after the pause (the desktop's network came back, or a retry).
    Q_INVOKABLE void tryNow();
    int nextPauseMs() const { return m_pauseMs; }

Q_SIGNALS:
    void offlineChanged();
    // The service answers again after being out of reach.
    void restored();

private:
    void setOffline(bool offline);
    void probe();
    void followDesktopNetwork();

    QNetworkAccessManager *m_manager;
    QUrl m_probeUrl;
    QTimer m_timer;
    int m_pauseMs = firstPauseMs;
    bool m_offline = false;
    QNetworkReply *m_probe = nullptr;
};
