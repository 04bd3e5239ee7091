#include "nettestsupport.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

int processThreadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

quint16 freeTcpPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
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
