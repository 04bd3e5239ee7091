#pragma once

#include "nq_protocol_message.h"
#include "tcpserverparam.h"

#include <QHostAddress>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

class NQTcpServer;

// The message server as the application sees it: started once, sends to a client by name
// or to "*" for all, and forwards the server's client and message signals. Lives on the
// thread that creates it; destroying it closes every connection and stops every worker.
class hxTcpServer : public QObject
{
    Q_OBJECT
public:
    // Builds the server for param; nothing listens before IStartServer().
    explicit hxTcpServer(const TcpServerParam &param, QObject *parent = nullptr);
    ~hxTcpServer() override;

    // Starts listening on the address and port of the record. True when listening (also when
    // it already was); false, with a critical log line, when it failed; a later call retries.
    bool IStartServer();
    // Starts listening as IStartServer does and, while that fails, tries again every
    // nq::kListenRetryMs until it listens. Only the first failure of the run is logged
    // (critical) and announced with signal_listen_failed; the end of the run is logged and
    // announced with signal_listening. True when it listens at once.
    bool IStartServerRetrying();
    // Sends message to the client named client, or to every bound client for "*".
    // Does nothing for unknown, offline or unbound names. Any thread.
    void ISendMessage(const QString &client, NQ_PROTOCOL_MESSAGE &message);

    // The server behind the facade (tests and diagnostics); null after destruction began.
    NQTcpServer *server() const { return m_server.data(); }
    // The port listened on (the record's, or the one the system chose for port 0); 0 when not listening.
    quint16 listening_port() const;

signals:
    void signal_client_connected(QString client);
    void signal_client_disconnected(QString client);
    void signal_message_received(QString client, QSharedPointer<NQ_PROTOCOL_MESSAGE> message);
    void signal_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement);
    void signal_data_recv_completed(QString client, QSharedPointer<NQ_PROTOCOL_MESSAGE> request,
                                    QSharedPointer<QByteArray> data);
    // The server does not listen on `port`: `portInUse` when another program holds the port,
    // else `reason` says why. Once per run of failed tries.
    void signal_listen_failed(quint16 port, bool portInUse, QString reason);
    // The server listens on `port` after a run of failed tries.
    void signal_listening(quint16 port);

private:
    // One try; false with the reason in *reason and whether the port was taken in *portInUse.
    bool tryListening(QString *reason, bool *portInUse);
    // tryListening, with the critical line when it fails.
    bool startOnce(QString *reason, bool *portInUse);
    // A try of the retry timer: quiet while it fails, announced once it listens.
    void retryListening();

    QSharedPointer<NQTcpServer> m_server;
    QHostAddress m_address;
    bool m_addressValid = false;
    QString m_addressText;
    quint16 m_port;
    int m_needStart = 1;
    QTimer m_listenRetry;  // single shot: the next try of IStartServerRetrying
};
