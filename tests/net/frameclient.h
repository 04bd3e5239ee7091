#pragma once

#include "packageparser.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslCertificate>

class QTcpSocket;

// A small client of the framed protocol for tests, driven by the test thread's event loop:
// connects (plain or TLS), sends messages or raw bytes and collects the bodies that arrive.
class FrameClient : public QObject
{
    Q_OBJECT
public:
    // tlsCa: when not null the client speaks TLS and trusts only this certificate.
    explicit FrameClient(const QSslCertificate &tlsCa = QSslCertificate(), QObject *parent = nullptr);
    ~FrameClient() override;

    // Connects to 127.0.0.1:port, from source when it is not null; true once connected (and encrypted).
    bool connectTo(quint16 port, const QHostAddress &source = QHostAddress());
    void send(const QJsonObject &body);
    void sendRaw(const QByteArray &bytes);
    // Binds a name the way a controller does: a heartbeat with its address.
    void heartbeat(const QString &name, const QString &clientIp = QStringLiteral("127.0.0.1"));
    void abort();

    bool isConnected() const;
    // Waits until at least count bodies have arrived; true when they did.
    bool waitForBodies(int count, int timeoutMs = 15000);
    bool waitForDisconnect(int timeoutMs = 15000);
    const QList<QJsonObject> &bodies() const { return m_bodies; }
    QTcpSocket *socket() const { return m_socket; }

private:
    void onReadyRead();

    QTcpSocket *m_socket;
    bool m_tls;
    PackageParser m_parser;
    QList<QJsonObject> m_bodies;
};
