#pragma once

#include "hxglobalconfig.h"
#include "nqconstants.h"

#include <QString>
#include <QStringList>

// What the message server is started with: where it listens, whether it speaks TLS, the
// names of its known clients and its limits. Defaults are the protocol's and the settings'.
struct TcpServerParam
{
    QString host;               // listen address as text; "*" listens on every address
    quint16 port = nq::kDefaultPort;
    bool useSsl = false;        // serve sessions over TLS; without a usable certificate and key nothing listens
    QStringList clientNames;    // known clients: when not empty, only these names can bind
    int maxMessageBytes = NetworkPara().maxMessageBytes;      // largest inbound body, bytes
    int maxConnections = NetworkPara().maxConnections;        // control connections at once
    int maxTransferBytes = NetworkPara().maxTransferBytes;    // largest data-channel block, bytes
    QString tlsCertificate = NetworkPara().tlsCertificate;    // PEM file or ":/" resource
    QString tlsKey = NetworkPara().tlsKey;                    // PEM private key, no pass phrase
    int nameTakeoverSilenceMs = NetworkPara().nameTakeoverSilenceMs;

    // The record for port with the listen address and limits of the settings' Network section.
    static TcpServerParam fromSettings(const NetworkPara &network, quint16 port);
};
