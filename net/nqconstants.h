#pragma once

#include <QtGlobal>

// Constants of the framed message protocol and of the message server.
namespace nq {

// Header of every package: two one-byte marks, a two-byte mark and the body length.
constexpr qint8 kMark1 = 77;    // 'M'
constexpr qint8 kMark2 = 88;    // 'X'
constexpr qint16 kMark3 = 9999;
constexpr int kHeaderBytes = 8;
// Largest body the protocol allows, bytes (100 MiB).
constexpr int kProtocolMaxBodyBytes = 104857600;

constexpr quint16 kDefaultPort = 6677;

// Keys of a message body the server acts on and a session's input looks for.
constexpr char kHeartbeatKey[] = "heartbeat";
constexpr char kIdentifyKey[] = "identify";
constexpr char kClientNameKey[] = "client_name";

// What a control session's socket holds of received bytes at most before the session reads
// them; the rest waits in the kernel, so TCP holds a fast sender back.
constexpr qint64 kSessionReadBufferBytes = 64 * 1024;

// A message server that could not listen tries again after this long (milliseconds).
constexpr int kListenRetryMs = 5000;

// A control-session or worker thread gets this long to end after being asked to quit.
constexpr unsigned long kThreadStopTimeoutMs = 3000;

// Data-transfer workers.
constexpr int kRecvWorkerCount = 5;
constexpr int kSendWorkerCount = 5;
constexpr int kConnectTimeoutMs = 1500;    // receive side: connecting to the client's data port
constexpr int kTransferIdleMs = 2000;      // both sides: a transfer ends after this long without traffic
constexpr int kListenTimeoutMs = 1500;     // send side: waiting for the client to connect
constexpr qint64 kReadChunkBytes = 65536;  // receive side: bytes taken from the socket per read
constexpr qint64 kSendBlockBytes = 4096;   // send side: bytes written per block

} // namespace nq
