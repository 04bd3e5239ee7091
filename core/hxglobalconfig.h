#pragma once

#include "hxsingleton.h"
#include "resultdbconstants.h"

#include <QPoint>
#include <QString>
#include <QStringList>

// Algorithm parameters handed to the core-control module with every picture.
struct AlgPara
{
    int useBackground = 0;
    int RatioType = 0;
    bool bEqual = false;
    int filterSize = 50;
    int Threshold = 15;
    int circle_polarity = 0;
    int circle_edgewidth = 3;
    int circle_acthres = 3;
};

// Listen addresses and limits of the network links ("*" listens on every interface).
struct NetworkPara
{
    QString listenAddress = QStringLiteral("*");        // message server
    bool useTls = false;                                 // message server over TLS (tlsCertificate, tlsKey)
    QStringList clientNames;                             // message server: the only names that bind; empty = any
    int maxMessageBytes = 104857600;                     // largest inbound message body, bytes
    int maxConnections = 256;                            // message-server connections at once
    int maxTransferBytes = 104857600;                    // largest data-channel block, bytes
    QString tlsCertificate = QStringLiteral(":/hxssl.crt");
    QString tlsKey = QStringLiteral(":/hxssl.key");
    int nameTakeoverSilenceMs = 30000;                   // a silent session loses its name after this
    QString plcListenAddress = QStringLiteral("*");     // raw TCP server of the PLC link
    QString webSocketListenAddress = QStringLiteral("*");
    int webSocketMaxMessageBytes = 16 * 1024 * 1024;    // largest inbound WebSocket message, bytes
    int webSocketMaxUnsentBytes = 64 * 1024 * 1024;     // a WebSocket client with more unsent is dropped
    int webSocketTotalMaxUnsentBytes = 512 * 1024 * 1024;   // over all WebSocket clients: the largest is dropped
    // Message-server sessions.
    int sessionQueueMaxMessages = 1000;                  // undelivered messages before a session stops reading
    int sessionQueueMaxBytes = 16 * 1024 * 1024;         // ... or undelivered bytes
    int sessionMaxUnsentBytes = 64 * 1024 * 1024;        // a client with more unsent is dropped
    int totalMaxUnsentBytes = 512 * 1024 * 1024;         // over all sessions: the one holding most is dropped
    int bindTimeoutMs = 10000;                           // a session that has not bound by then is closed
    int tlsHandshakeTimeoutMs = 10000;                   // a TLS handshake not done by then is closed
    int maxConnectionsPerPeer = 16;                      // message-server connections from one address
    int unboundMaxBodyBytes = 64 * 1024;                 // largest body before a session binds, bytes
    // Data side channel: a transfer must reach this rate, and gets at least the minimum time.
    int transferMinBytesPerSecond = 1024 * 1024;
    int transferMinDeadlineMs = 10000;
    int peerWarningIntervalMs = 1000;                    // one warning per peer and interval, with a count
};

// Every setting of the station and a few run-time values, as public fields that the
// rest of the station reads and writes directly on the GUI thread. Backed by
// "\user\selfdefine.json" (readConfig and three section savers) and "\user\standparam.ini"
// (the calibration). Reached through hxsingleton<hxGlobalConfig>::instance().
class hxGlobalConfig : public hxsingleton<hxGlobalConfig>
{
public:
    hxGlobalConfig();
    ~hxGlobalConfig() override;

    // Copies k and b into the arguments.
    virtual void getDia2Th(float &k, float &b);
    // Stores k and b in memory; nothing is saved.
    virtual void setDia2Th(float k, float b);

    // Stores dir in appDir and loads selfdefine.json into the fields; a missing or empty file
    // gives the defaults. A file that holds something other than a JSON object gives the
    // defaults too, stays as it is and is kept as a copy "selfdefine.json.bad-yyyyMMddhhmmss"
    // (once per damaged content): false then, logged, with the reason (naming the file and the
    // copy) in `error`. The station must not run on those defaults.
    bool readConfig(const QString &dir, QString *error = nullptr);

    // Each saver re-reads selfdefine.json, replaces the sections (and top-level keys) it owns
    // with the fields and writes the whole file; a file damaged meanwhile is kept as a copy
    // first. False, with a log line, when it cannot be written or the copy cannot be made.
    bool saveDetectConfig();
    bool saveSystemConfig();
    bool savePlcConfig();

    // Loads the calibration fields from standparam.ini; missing keys give their defaults.
    void readStandParam();
    // Writes the calibration fields to standparam.ini; false, with a log line, when that fails.
    bool writeStandParam();

    // Absolute paths of the two files.
    static QString settingsFilePath();
    static QString standParamFilePath();

    int Debug = 0;
    int totalCount = 0;
    int ngCount = 0;
    int IsUseRaster = 0;
    int SaveD2HCsv = 0;
    int IsUseChannel = 0;
    int StartAndDetect = 0;
    int CameraTrigerType = 0;
    int Virsual_Camera = 0;
    int Virsual_Times = 0;
    int NoAsk = 0;
    int ThreadWaitTime = 0;
    QString appDir;
    QString SaveImgPath;
    bool isOnline = false;
    bool runState = false;
    float k = -0.00077528844f;
    float b = 0.7862446f;
    bool useThickness = false;
    bool useDiameter = false;
    int AutoDelTime = 0;
    int AutoDel_days = 0;
    int AutoDelCountWarn = 0;
    int AutoDelCountUser = 0;
    int AutoSendTick2COM = 0;
    int AutoSendTick2Net = 0;
    int SendChannelRes2COM = 0;
    int SendChannelRes2Net = 0;
    int SendDetectStr2Net = 0;
    int TrigerFilter = 0;
    int CamTrigDelay = 0;
    int CamTrigPulse = 0;
    int LightDelay = 0;
    int TrigerType = 0;
    int TimeOutCount = 0;
    int ShowTimeOutMsg = 0;
    int IsRestartServer = 0;
    int IsSaveMsgInlog = 0;
    int ResHoldTime = 0;
    int showThressValue = 0;
    int showThressList = 0;
    int UseCutImg = 0;
    bool detectStarted = false;
    bool saveCutNGImg = false;
    bool saveCutOKImg = false;
    bool saveSrcNGImg = false;
    bool saveSrcOKImg = false;
    bool saveSrcNGImg_value = false;
    bool saveSrcOKImg_value = false;
    int tcpServerPort = 10100;
    QPoint point1;
    QPoint point2;
    double scale = 1.0;
    double length = 1000.0;
    double pointXoffset = 0.0;
    double pointYoffset = 0.0;
    int pointCircle = 20;
    bool runBackRnning = true;
    bool runBackClosing = false;
    QString systitle;
    AlgPara algPara;
    NetworkPara network;
    // Result rows that wait for the result database at most (CheckDB/unstoredRowsMax).
    int unstoredRowsMax = ResultDb::kUnstoredRowsMax;

private:
    bool saveSections(const char *saver, const QStringList &sections, bool topLevelKeys);
};
