/*
 * Brings peer addresses into one form so that the same IPv4 machine compares equal however it
 * connected.
 */
#include "nqpeeraddress.h"

#include <sys/socket.h>

QHostAddress nqPlainAddress(const QHostAddress &address)
{
    // The flag decides, not the number: 0 is also the valid address 0.0.0.0.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

QHostAddress nqPeerAddressOf(qintptr descriptor)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return QHostAddress();
    return nqPlainAddress(QHostAddress(reinterpret_cast<const sockaddr *>(&storage)));
}
