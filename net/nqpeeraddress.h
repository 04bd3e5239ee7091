#pragma once

#include <QHostAddress>
#include <QtGlobal>

// An address as peers are compared: an IPv4 address mapped into IPv6 ("::ffff:a.b.c.d", as a
// dual-stack listener reports IPv4 peers) becomes the plain IPv4 address; others stay.
QHostAddress nqPlainAddress(const QHostAddress &address);

// The remote address of a connected socket descriptor, read from the system (getpeername),
// folded as nqPlainAddress does; null when the system cannot tell (the peer is gone).
QHostAddress nqPeerAddressOf(qintptr descriptor);
