#include "api/api_network.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>

Q_DECLARE_LOGGING_CATEGORY(lcApi)

namespace {
const char *const cancelledProperty = "varunoCancelled";
}

ApiNetwork::ApiNetwork(int transferTimeoutMs, QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_manager->setTransferTimeout(transferTimeoutMs);
}

bool ApiNetwork::wasCancelled(const QNetworkReply *reply)
{
    return reply->property(cancelledProperty).toBool();
}

void ApiNetwork::cancelAll()
{
    // A call that ends may start another; a few rounds see them all off.
    for (int round = 0; round < 4; ++round) {
        int ended = 0;
        for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly)) {
            if (reply->isFinished() || reply->property(cancelledProperty).toBool())
                continue;
            ++ended;
            reply->setProperty(cancelledProperty, true);
            reply->abort();
        }
        if (ended > 0 || m_inFlight > 0)
            qCDebug(lcApi) << "ending" << ended << "transfers," << m_inFlight << "calls waiting";
        // The waiting calls (also those whose answer came but that have not run on yet)
        // resume on the event loop's next turns; let them end here.
        QElapsedTimer clock;
        clock.start();
        while (m_inFlight > 0 && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (ended == 0)
            break;
    }
    if (m_inFlight > 0)
        qCWarning(lcApi) << m_inFlight << "calls did not end with the services";
}
