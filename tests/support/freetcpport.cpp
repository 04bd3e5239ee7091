#include "freetcpport.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace {

// Below the system's range for ports it picks itself: a port the system picked for one
// process's probe is the next one it picks for another as soon as the probe has closed, so
// test processes probing at the same moment got the same port.
constexpr int kFirstPort = 20000;
constexpr int kLastPort = 32000;
constexpr int kTries = 200;

} // namespace

quint16 freeTcpPort()
{
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(kFirstPort, kLastPort + 1));
        QTcpServer probe;
        if (probe.listen(QHostAddress::Any, port))
            return port;
    }
    return 0;
}
