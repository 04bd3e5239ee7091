#pragma once

#include "frameclient.h"
#include "hxtcpserver.h"
#include "nqtcpserver.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <gtest/gtest.h>

#include <memory>

// A message server on 127.0.0.1 and a free port, recording what it hands the application.
class ServerFixture : public testing::Test
{
protected:
    // The record the fixture starts with; tests change it before start().
    TcpServerParam param;
    std::unique_ptr<hxTcpServer> server;
    quint16 port = 0;
    QList<QPair<QString, QJsonObject>> received;   // (client, body) in arrival order
    QStringList connectedNames;
    QStringList disconnectedNames;

    ServerFixture();
    ~ServerFixture() override;

    // Builds and starts the server for param; fails the test when it does not listen.
    void start();
    NQTcpServer *nq() const { return server->server(); }
    // A connected client; owned by the fixture.
    FrameClient *connectClient(const QHostAddress &source = QHostAddress());
    // A connected client bound to name by a heartbeat, once the server shows the binding.
    FrameClient *bindClient(const QString &name, const QHostAddress &source = QHostAddress());
    // The session id name is bound to, 0 when none.
    int boundSession(const QString &name) const;
    // Sends body to client ("*" for all) through the facade.
    void sendTo(const QString &client, const QJsonObject &body);
    // Bodies the application received from client.
    QList<QJsonObject> receivedFrom(const QString &client) const;

private:
    std::vector<std::unique_ptr<FrameClient>> m_clients;
};
