#pragma once

#include <QByteArray>

// Whether the PEM private key (without pass phrase) belongs to the PEM certificate, that is
// whether its public half is the certificate's public key. False also when either text holds
// no certificate or key. A server with a key of another certificate would listen and then fail
// every handshake.
bool hxKeyMatchesCertificate(const QByteArray &certificatePem, const QByteArray &keyPem);
