/*
 * Helpers that wait by running the Qt event loop, so that sockets and queued signals on the test's
 * thread make progress meanwhile. RawTestClient relies on this to connect and to collect bytes.
 * NonReadingSocket bypasses Qt and uses blocking system calls.
 */
#include "nettestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

int processThreadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

int settledThreadCount(int quietMs, int timeoutMs)
{
    // Two clocks: quiet restarts at each change, total never does and so bounds the wait. With
    // quietMs at 300, a change seen at 250 ms moves the earliest return to about 550 ms.
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    int count = processThreadCount();
    while (quiet.elapsed() < quietMs && total.elapsed() < timeoutMs) {
        QTest::qWait(10);
        const int now = processThreadCount();
        if (now != count) {
            count = now;
            quiet.restart();
        }
    }
    return count;
}

RawTestClient::RawTestClient()
{
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { received += m_socket.readAll(); });
}

bool RawTestClient::connectTo(quint16 port)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
}

void RawTestClient::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

bool RawTestClient::waitForReceived(int size)
{
    return waitUntil([this, size] { return received.size() >= size; });
}

bool RawTestClient::waitForDisconnected()
{
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; });
}

quint16 RawTestClient::localPort() const
{
    return m_socket.localPort();
}

QTcpSocket &RawTestClient::socket()
{
    return m_socket;
}

NonReadingSocket::NonReadingSocket(quint16 port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connecting, because the receive window is agreed on during the connection setup.
    const int small = 4096;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

NonReadingSocket::~NonReadingSocket()
{
    ::close(m_fd);
}

bool NonReadingSocket::send(const QByteArray &bytes)
{
    for (int at = 0; m_connected && at < bytes.size();) {
        // The system may take only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL
        // turns a lost connection into an error return; otherwise SIGPIPE would end the test
        // process.
        const ssize_t sent = ::send(m_fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        at += int(sent);
    }
    return m_connected;
}
