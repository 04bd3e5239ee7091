#include "serverthread.h"

#include "nqtcpserver.h"

#include <QEventLoop>
#include <QThread>

#include <future>

ServerThread::ServerThread(const TcpServerParam &param)
{
    std::promise<void> started;
    m_thread = std::thread([&] { run(param, [&] { started.set_value(); }); });
    started.get_future().wait();
}

ServerThread::~ServerThread()
{
    QMetaObject::invokeMethod(m_context, [this] { m_loop->quit(); }, Qt::QueuedConnection);
    m_thread.join();
}

void ServerThread::run(const TcpServerParam &param, const std::function<void()> &started)
{
    QEventLoop loop;
    QObject context;
    m_loop = &loop;
    m_context = &context;
    m_server = std::make_unique<hxTcpServer>(param);
    QObject::connect(m_server.get(), &hxTcpServer::signal_message_received, m_server.get(), [this] { ++messages; },
                     Qt::DirectConnection);
    QObject::connect(m_server.get(), &hxTcpServer::signal_client_connected, m_server.get(), [this] { ++bound; },
                     Qt::DirectConnection);
    QObject::connect(m_server.get(), &hxTcpServer::signal_client_disconnected, m_server.get(), [this] { --bound; },
                     Qt::DirectConnection);
    m_port = m_server->IStartServer() ? m_server->listening_port() : 0;
    started();
    loop.exec();
    m_server.reset();
}

NQTcpServer *ServerThread::nq() const
{
    return m_server ? m_server->server() : nullptr;
}

void ServerThread::runOnServerThread(const std::function<void()> &work)
{
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

void ServerThread::blockServerThreadFor(int ms)
{
    QMetaObject::invokeMethod(m_context, [ms] { QThread::msleep(ms); }, Qt::QueuedConnection);
}
