#pragma once

#include "hxplcframebuffer.h"
#include "hxtkrawtcpserver.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class hxThread;
struct LocateResult;

// Link to the line's PLC: the PLC connects to a raw TCP server that the link owns and
// exchanges ASCII frames "CA;...;#" with it. A polling thread cuts the received bytes into
// frames, turns a trigger request into sgTrigerCam and answers a readiness query at once.
class QPLCDevice : public QObject
{
    Q_OBJECT
public:
    // Starts the polling thread at the highest priority; no server exists yet.
    explicit QPLCDevice(QObject *parent = nullptr);
    // Stops the poller, then ends every client connection before anything is freed, so no
    // session can deliver data to a destroyed link.
    ~QPLCDevice() override;

    // Creates the raw server (not yet listening) unless it exists.
    void initServer();
    // Listens on the port (0 picks a free one) at the "Network" setting plcListenAddress
    // ("*" every interface). Does nothing before initServer. A failure shows in the log only.
    void startServer(int port);
    // Ends listening and every client connection; startServer may listen again.
    void stopServer();

    // Sends the bytes to every connected client (none without a server) and, in every case,
    // emits sgSendDataCallBack with them. Callable from any thread.
    void sendData(const QByteArray &bytes);
    // "CA;2;1;#": the station is ready.
    void replyStatus();
    // "CA;1;<camera>;#": the trigger of that camera was taken.
    void sendTrigAck(int camera);
    // "CA;3;<flag>;<name>;<angle>;<x>;<y>,#" with the numbers as printf's %g.
    void sendResult(const LocateResult &result);

    // False, text untouched, without a client; otherwise "<last connected peer>[<count>]".
    bool clientInfo(QString &text) const;

    // Bytes that belong to no server session; framed on their own, apart from every session's.
    void onRecvData(const QByteArray &bytes);
    // Bytes a server session read, on that session's thread. Each session has a frame buffer of
    // its own, so an unfinished frame never runs into another connection's bytes.
    void onSessionData(int session, const QByteArray &bytes);
    // The session is over: its complete frames are still handled, its unfinished frame is dropped.
    void onSessionEnded(int session);
    // One polling pass: handles every complete frame received so far. Always true.
    bool pollFrame();
    // Handles one frame: "CA;1;<camera>;#" triggers, "CA;2;...;#" is answered; others are ignored.
    void parseFrame(const QByteArray &frame);

signals:
    void sgTrigerCam(int camID);
    void sgSendDataCallBack(QByteArray bytes);
    void sgRecvDataCallBack(QByteArray bytes);

public slots:
    void on_serv_status_changed(int id, ServerStatus status);
    void on_client_connect_status(QString strID, ServerStatus status);

private:
    std::unique_ptr<hxtkRawTcpServer> m_server;
    // The frame buffer of one source of bytes.
    struct SessionFrames
    {
        hxPlcFrameBuffer buffer;
        bool ended = false;   // dropped after its last frames are handled
    };

    QMutex m_mutex;   // guards m_buffers
    QMap<int, SessionFrames> m_buffers;
    std::unique_ptr<hxThread> m_poller;
    QStringList m_clients;
};
