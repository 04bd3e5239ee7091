/*
 * Turns SIGINT and SIGTERM into an ordinary quit of the Qt event loop. The handler puts the signal
 * number into one end of a socket pair; the notifier on the other end wakes the loop, where Qt
 * calls are allowed again. The sockets are file-level state because a signal handler is given no
 * object.
 */
#include "quitonsignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalSockets[2] = {-1, -1};

} // namespace

QuitOnSignal::QuitOnSignal(QObject *parent)
    : QObject(parent)
{
    // Comes before the handlers are installed: without a pair, both signals keep their previous
    // handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockets) != 0) {
        std::perror("hxhost: no socket pair for the quit signals");
        return;
    }
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        m_notifier->setEnabled(false);
        char signal = 0;
        if (::read(g_signalSockets[1], &signal, sizeof signal) > 0)
            std::fprintf(stderr, "hxhost: signal %d, the station shuts down\n", signal);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = &QuitOnSignal::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    // Default handling returns before the sockets close, so a late signal cannot write to a closed
    // descriptor.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    for (int &socket : g_signalSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void QuitOnSignal::handle(int signal)
{
    const char number = static_cast<char>(signal);
    // Only async-signal-safe calls here.
    if (::write(g_signalSockets[0], &number, sizeof number) < 0)
        return;
}
