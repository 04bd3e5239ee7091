#pragma once

#include "hxtcpserver.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QEventLoop;

// A message server on a thread of its own with its event loop, as in the station (where it
// lives on the GUI thread), so a test or benchmark can block that thread or drive clients
// from another. Counts what it hands to the application.
//
// The thread is a joined std::thread, not a QThread: QThread::wait() returns before the
// thread's own clean-up has run, and the process could exit underneath it.
class ServerThread
{
public:
    // Builds and starts the server on its thread; port() is 0 when it does not listen.
    explicit ServerThread(const TcpServerParam &param);
    // Destroys the server on its thread, then ends and joins the thread.
    ~ServerThread();

    quint16 port() const { return m_port; }
    NQTcpServer *nq() const;
    // Runs work on the server's thread and waits for it.
    void runOnServerThread(const std::function<void()> &work);
    // Keeps the server's thread busy for ms without waiting for it.
    void blockServerThreadFor(int ms);

    std::atomic<int> messages{0};
    std::atomic<int> bound{0};   // clients come online minus those gone offline

private:
    void run(const TcpServerParam &param, const std::function<void()> &started);

    std::thread m_thread;
    QObject *m_context = nullptr;   // lives on the server's thread
    QEventLoop *m_loop = nullptr;
    std::unique_ptr<hxTcpServer> m_server;
    quint16 m_port = 0;
};
