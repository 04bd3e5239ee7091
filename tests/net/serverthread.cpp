#include "serverthread.h"

#include "nqtcpserver.h"

ServerThread::ServerThread(const TcpServerParam &param)
{
    m_thread.start();
    m_context.moveToThread(&m_thread);
    runOnServerThread([&] {
        m_server = std::make_unique<hxTcpServer>(param);
        QObject::connect(m_server.get(), &hxTcpServer::signal_message_received, m_server.get(),
                         [this] { ++messages; }, Qt::DirectConnection);
        QObject::connect(m_server.get(), &hxTcpServer::signal_client_connected, m_server.get(), [this] { ++bound; },
                         Qt::DirectConnection);
        QObject::connect(m_server.get(), &hxTcpServer::signal_client_disconnected, m_server.get(),
                         [this] { --bound; }, Qt::DirectConnection);
        m_port = m_server->IStartServer() ? m_server->listening_port() : 0;
    });
}

ServerThread::~ServerThread()
{
    runOnServerThread([this] { m_server.reset(); });
    m_thread.quit();
    m_thread.wait();
}

NQTcpServer *ServerThread::nq() const
{
    return m_server ? m_server->server() : nullptr;
}

void ServerThread::runOnServerThread(const std::function<void()> &work)
{
    QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
}

void ServerThread::blockServerThreadFor(int ms)
{
    QMetaObject::invokeMethod(&m_context, [ms] { QThread::msleep(ms); }, Qt::QueuedConnection);
}
