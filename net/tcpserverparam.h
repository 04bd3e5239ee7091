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
    // Limits, TLS files and time-outs of the settings' Network section; its listen
    // address, TLS switch and client names are not read here (host, useSsl, clientNames are).
    NetworkPara network;

    // The record for port with the listen address, TLS switch, client names and limits of
    // the settings' Network section.
    static TcpServerParam fromSettings(const NetworkPara &network, quint16 port);
};
