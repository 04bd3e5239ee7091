#include "tcpserverparam.h"

TcpServerParam TcpServerParam::fromSettings(const NetworkPara &network, quint16 port)
{
    TcpServerParam param;
    param.host = network.listenAddress;
    param.port = port;
    param.maxMessageBytes = network.maxMessageBytes;
    param.maxConnections = network.maxConnections;
    param.maxTransferBytes = network.maxTransferBytes;
    param.tlsCertificate = network.tlsCertificate;
    param.tlsKey = network.tlsKey;
    param.nameTakeoverSilenceMs = network.nameTakeoverSilenceMs;
    return param;
}
