#pragma once

#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;

// The network manager of the window's thread, shared by the API calls, downloads and the
// update, and the count of transfers waiting for their end so that they can all be ended
// when the services go.
class ApiNetwork : public QObject
{
    Q_OBJECT
public:
    explicit ApiNetwork(int transferTimeoutMs, QObject *parent = nullptr);

    QNetworkAccessManager *manager() const { return m_manager; }

    // Ends every call still waiting for its answer, quietly, as if never sent: the services
    // are going, and a call left waiting when the program ends would never finish.
    void cancelAll();
    // Whether cancelAll ended this transfer.
    static bool wasCancelled(const QNetworkReply *reply);

    // Calls and transfers still waiting for their answer.
    int inFlight() const { return m_inFlight; }
    // Held by every transfer on the manager while it waits, so cancelAll can see it end.
    class InFlight
    {
    public:
        explicit InFlight(ApiNetwork &network) : m_network(network) { ++m_network.m_inFlight; }
        ~InFlight() { --m_network.m_inFlight; }
        InFlight(const InFlight &) = delete;
        InFlight &operator=(const InFlight &) = delete;

    private:
        ApiNetwork &m_network;
    };

private:
    QNetworkAccessManager *m_manager;
    int m_inFlight = 0;
};
