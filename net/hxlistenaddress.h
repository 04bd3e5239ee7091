#pragma once

#include <QHostAddress>
#include <QString>

// Turns a listen-address setting into the address to listen on. The text is trimmed;
// "*" means every interface (IPv4 and IPv6), anything else must be an IPv4 or IPv6
// address. Returns false, and leaves address untouched, when the text is no address,
// so a mistyped setting never widens into listening on every interface.
bool hxParseListenAddress(const QString &text, QHostAddress *address);
