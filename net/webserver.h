#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWebSocket;
class hxLogThrottle;
class hxUnsentBudget;
class QWebSocketServer;

// A plain (non-TLS) WebSocket server on the owner's thread: keeps the connected clients,
// hands every received message with its sender to one callback and sends a text to all.
class WebServer : public QObject
{
    Q_OBJECT
public:
    using MessageCallback = std::function<void(QWebSocket *, QByteArray)>;

    // Not listening, no clients, no callback.
    explicit WebServer(QObject *parent = nullptr);
    // Closes the server and deletes the clients still connected.
    ~WebServer() override;

    // Listens on the port (0 picks a free one) at the "Network" setting webSocketListenAddress
    // ("*" every interface). A non-empty callback replaces the current one; an empty one keeps it.
    // Every client accepted from now on may send messages of at most webSocketMaxMessageBytes;
    // a larger one closes its connection. Emits sgConnected with the result and returns it;
    // a failure is logged and the server can be started again.
    bool startServer(quint16 port, MessageCallback callback);
    // Stops listening (clients stay connected), emits sgConnected(false) and returns true.
    bool stopServer();
    // Sends the bytes, read as UTF-8 up to a NUL byte, as one text message to every client. A
    // client that has more than webSocketMaxUnsentBytes waiting unsent (it does not read) is
    // dropped instead, with one log line, rather than the station's memory; so is the client
    // holding the most when all of them together hold more than webSocketTotalMaxUnsentBytes.
    void sendToAll(const QByteArray &bytes);
    int clientCount() const;

signals:
    void sgConnected(bool bFlag);
    void sgClientInfo(QString strIP, int port, bool bflag);

private slots:
    void onNewConnection();
    // Text reaches the callback as Latin-1: characters outside it become '?'.
    void processTextMessage(QString message);
    void processBinaryMessage(QByteArray message);
    void socketDisconnected();
    void closed();

private:
    void deliver(const QByteArray &message);
    // Tells the budget what the client holds unsent now; drops the client it then chooses.
    void reportUnsent(QWebSocket *client);
    // Logs why, one line per peer and interval, and closes the client's connection.
    void drop(QWebSocket *client, const char *tag, const QString &why);

    QWebSocketServer *m_server;
    QList<QWebSocket *> m_clients;
    MessageCallback m_callback;
    quint64 m_maxMessageBytes;
    qint64 m_maxUnsentBytes;
    std::unique_ptr<hxLogThrottle> m_warnings;
    std::unique_ptr<hxUnsentBudget> m_unsent;
};
