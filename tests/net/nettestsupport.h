#pragma once

#include "freetcpport.h"

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

#include <functional>

// Generous limit for every wait on the network in these tests, milliseconds.
constexpr int kNetWaitMs = 20000;

// Runs the event loop until the condition holds or timeoutMs passed; true when it held.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kNetWaitMs);

// Threads of this process right now.
int processThreadCount();

// Threads of this process once the count has stayed the same for quietMs (threads that were
// still starting or ending have done so), running the event loop meanwhile; the last count
// seen when it does not settle within timeoutMs.
int settledThreadCount(int quietMs = 300, int timeoutMs = kNetWaitMs);

// A plain TCP client on the test's thread that collects everything it receives.
class RawTestClient : public QObject
{
public:
    RawTestClient();
    // Connects to 127.0.0.1:port; true once connected.
    bool connectTo(quint16 port);
    void send(const QByteArray &bytes);
    // Waits until at least size bytes arrived in total; true when they did.
    bool waitForReceived(int size);
    bool waitForDisconnected();
    quint16 localPort() const;
    QTcpSocket &socket();

    QByteArray received;

private:
    QTcpSocket m_socket;
};

// A loopback TCP client on a plain system socket that never reads what it is sent, with a
// small receive buffer so the sender's side fills quickly. Sends block; no event loop needed.
class NonReadingSocket
{
public:
    explicit NonReadingSocket(quint16 port);
    ~NonReadingSocket();
    NonReadingSocket(const NonReadingSocket &) = delete;
    NonReadingSocket &operator=(const NonReadingSocket &) = delete;

    bool connected() const { return m_connected; }
    // Sends all bytes; false when the connection is gone.
    bool send(const QByteArray &bytes);

private:
    int m_fd = -1;
    bool m_connected = false;
};
