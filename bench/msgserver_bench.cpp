// Throughput of the package reader and a load run of many clients against the message server.
#include "hxtcpserver.h"
#include "nq_protocol_message.h"
#include "packageparser.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTcpSocket>
#include <QThread>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

constexpr int kReadChunkBytes = 65536;   // what a session takes from its socket per read, at most

QByteArray packageWithBodyOf(int bodyBytes)
{
    NQ_PROTOCOL_MESSAGE message;
    message.body = QJsonObject{{"cmd", "algRlt"}, {"imageData_base64", QString()}};
    const int overhead = int(make_package(message)->size()) - 8;
    message.body["imageData_base64"] = QString(qMax(0, bodyBytes - overhead), QLatin1Char('A'));
    return *make_package(message);
}

void BM_ParsePackages(benchmark::State &state)
{
    const int bodyBytes = int(state.range(0));
    const QByteArray one = packageWithBodyOf(bodyBytes);
    // At least 4 MiB of stream per iteration, so small bodies are measured in bulk.
    const int copies = qMax(1, (4 << 20) / one.size());
    QByteArray stream;
    for (int i = 0; i < copies; ++i)
        stream += one;
    std::vector<QByteArray> chunks;
    for (int at = 0; at < stream.size(); at += kReadChunkBytes)
        chunks.push_back(stream.mid(at, kReadChunkBytes));

    for (auto _ : state) {
        PackageParser parser;
        int messages = 0;
        for (const QByteArray &chunk : chunks) {
            parser.parse_package(chunk);
            while (!parser.empty()) {
                parser.pop_front();
                ++messages;
            }
        }
        if (messages != copies)
            state.SkipWithError("messages lost");
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(BM_ParsePackages)->Arg(100)->Arg(3 * 1024 * 1024)->Unit(benchmark::kMillisecond);

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The server on a thread of its own with its event loop, as in the station.
class ServerOnThread
{
public:
    ServerOnThread(const TcpServerParam &param)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                m_server = std::make_unique<hxTcpServer>(param);
                QObject::connect(m_server.get(), &hxTcpServer::signal_message_received, m_server.get(),
                                 [this] { ++messages; }, Qt::DirectConnection);
                QObject::connect(m_server.get(), &hxTcpServer::signal_client_connected, m_server.get(),
                                 [this] { ++bound; }, Qt::DirectConnection);
                QObject::connect(m_server.get(), &hxTcpServer::signal_client_disconnected, m_server.get(),
                                 [this] { --bound; }, Qt::DirectConnection);
                m_port = m_server->IStartServer() ? m_server->listening_port() : 0;
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerOnThread()
    {
        QMetaObject::invokeMethod(&m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    quint16 port() const { return m_port; }

    std::atomic<int> messages{0};
    std::atomic<int> bound{0};

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<hxTcpServer> m_server;
    quint16 m_port = 0;
};

bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    for (int waited = 0; !done(); waited += 1) {
        if (waited > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

void BM_LoadRun(benchmark::State &state)
{
    const int clientCount = int(state.range(0));
    const int perClient = int(state.range(1));
    TcpServerParam param;
    param.host = QStringLiteral("127.0.0.1");
    param.port = 0;
    for (int i = 0; i < clientCount; ++i)
        param.clientNames.append(QStringLiteral("client%1").arg(i));

    NQ_PROTOCOL_MESSAGE small;
    small.body = QJsonObject{{"cmd", "trigerCam"}};
    const QByteArray command = *make_package(small);
    QByteArray burst;
    for (int m = 0; m < perClient; ++m)
        burst += command;

    ServerOnThread server(param);
    if (server.port() == 0) {
        state.SkipWithError("server did not listen");
        return;
    }
    const double rssBefore = residentMiB();
    const int threadsBefore = threadCount();
    double rssLoaded = 0;
    int threadsLoaded = 0;

    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < clientCount; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket &socket = *clients.back();
            socket.connectToHost(QHostAddress::LocalHost, server.port());
            if (!socket.waitForConnected(10000)) {
                state.SkipWithError("client could not connect");
                return;
            }
            NQ_PROTOCOL_MESSAGE heartbeat;
            heartbeat.body = QJsonObject{{"heartbeat", 1},
                                         {"client_name", param.clientNames[i]},
                                         {"client_ip", "127.0.0.1"}};
            socket.write(*make_package(heartbeat));
            socket.waitForBytesWritten(10000);
        }
        if (!waitFor([&] { return server.bound == clientCount; })) {
            state.SkipWithError("clients were not bound");
            return;
        }
        server.messages = 0;
        state.ResumeTiming();

        for (auto &socket : clients)
            socket->write(burst);
        for (auto &socket : clients) {
            while (socket->bytesToWrite() > 0)
                socket->waitForBytesWritten(10000);
        }
        if (!waitFor([&] { return server.messages == clientCount * perClient; })) {
            state.SkipWithError("messages lost");
            return;
        }

        state.PauseTiming();
        rssLoaded = residentMiB();
        threadsLoaded = threadCount();
        for (auto &socket : clients)
            socket->abort();
        clients.clear();
        waitFor([&] { return server.bound == 0 && threadCount() == threadsBefore; });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * clientCount * perClient);
    state.counters["rss_before_MiB"] = rssBefore;
    state.counters["rss_loaded_MiB"] = rssLoaded;
    state.counters["rss_after_MiB"] = residentMiB();
    state.counters["threads_before"] = threadsBefore;
    state.counters["threads_loaded"] = threadsLoaded;
    state.counters["threads_after"] = threadCount();
}
BENCHMARK(BM_LoadRun)->Args({50, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
