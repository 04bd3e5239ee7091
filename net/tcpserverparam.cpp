/*
 * Builds a start record as a copy of the Network settings, so later changes to them do not reach
 * it.
 */
#include "tcpserverparam.h"

TcpServerParam TcpServerParam::fromSettings(const NetworkPara &network, quint16 port)
{
    TcpServerParam param;
    param.host = network.listenAddress;
    param.port = port;
    param.useSsl = network.useTls;
    param.clientNames = network.clientNames;
    param.network = network;
    return param;
}
