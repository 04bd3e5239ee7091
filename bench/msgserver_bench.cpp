// Throughput of the package reader, a load run of many clients against the message server
// with the process's peak memory, and the cost of a broadcast for 1 to 100 clients: the
// caller's time per broadcast (as a ratio to the one-client case of the same run) and the
// time until the last client has the whole package.
#include "hxtcpserver.h"
#include "nqtcpserver.h"
#include "serverthread.h"
#include "nq_protocol_message.h"
#include "packageparser.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTcpSocket>
#include <QThread>

#include <sys/resource.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

// Cuts the benchmark's stream into pieces of this size, so packages straddle piece boundaries and
// the parser has to carry a partial package over to the next call.
constexpr int kReadChunkBytes = 65536;   // what a session takes from its socket per read, at most

// Sizes the picture string by first measuring the package with an empty one. Each letter adds one
// byte to the JSON, so the result is bodyBytes + 8 long, unless bodyBytes is below the overhead:
// then the picture stays empty and the package is larger than asked.
QByteArray packageWithBodyOf(int bodyBytes)
{
    NQ_PROTOCOL_MESSAGE message;
    message.body = QJsonObject{{"cmd", "algRlt"}, {"imageData_base64", QString()}};
    // If the package with the empty picture took 58 bytes, the overhead would be 50, and a request
    // for 100 would add 50 letters, giving 108 bytes in all.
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
        // A new parser per iteration keeps bytes left over from one pass out of the next.
        PackageParser parser;
        int messages = 0;
        for (const QByteArray &chunk : chunks) {
            parser.parse_package(chunk);
            // Emptied after every chunk, as one chunk can complete many packages or none.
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
// The 3 MiB case is a single package of 3145736 bytes, fed in 49 chunks of which the last holds 8
// bytes.
BENCHMARK(BM_ParsePackages)->Arg(100)->Arg(3 * 1024 * 1024)->Unit(benchmark::kMillisecond);

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages, taken as 4096 bytes each: 25600 pages give 100 MiB.
    // An unreadable or short file gives 0.
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in KiB. It is the high-water mark of the whole process, so it never falls
    // and includes benchmarks that ran earlier.
    return double(usage.ru_maxrss) / 1024.0;
}

// Loopback source addresses for many clients: the server lets one address hold 16 connections.
QHostAddress sourceAddressOf(int client)
{
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + client / 10));
}

int threadCount()
{
    // The kernel keeps one directory per live thread here, the calling thread included.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Tests first and sleeps after, so a condition that already holds costs no delay. It runs no event
// loop, so other threads must bring the condition about. The timeout counts sleeps of 1 ms or more
// and is therefore a lower bound.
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
    // Port 0 asks the system for a free port; the clients take the actual one from server.port().
    param.port = 0;
    for (int i = 0; i < clientCount; ++i)
        param.clientNames.append(QStringLiteral("client%1").arg(i));

    NQ_PROTOCOL_MESSAGE small;
    small.body = QJsonObject{{"cmd", "trigerCam"}};
    const QByteArray command = *make_package(small);
    QByteArray burst;
    for (int m = 0; m < perClient; ++m)
        burst += command;

    ServerThread server(param);
    if (server.port() == 0) {
        state.SkipWithError("server did not listen");
        return;
    }
    // Baselines with the server running and no client connected, to compare with the loaded and
    // final figures.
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
            // Must come before connecting, or every client would use the default source address
            // and run into the limit per address.
            socket.bind(sourceAddressOf(i));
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
            // No event loop runs on this thread, so the heartbeat has to be pushed out by a
            // blocking call.
            socket.waitForBytesWritten(10000);
        }
        // Keeps connecting and binding out of the timed part.
        if (!waitFor([&] { return server.bound == clientCount; })) {
            state.SkipWithError("clients were not bound");
            return;
        }
        // Cleared once all clients are bound and before the first burst, so that the wait below
        // compares against the bursts alone.
        server.messages = 0;
        state.ResumeTiming();

        // Queues every client's burst before the next loop drives the sockets to send.
        for (auto &socket : clients)
            socket->write(burst);
        for (auto &socket : clients) {
            while (socket->bytesToWrite() > 0)
                socket->waitForBytesWritten(10000);
        }
        // With 50 clients and 1000 messages each, the timed part ends when the count reaches
        // 50000, to within about a millisecond of polling.
        if (!waitFor([&] { return server.messages == clientCount * perClient; })) {
            state.SkipWithError("messages lost");
            return;
        }

        state.PauseTiming();
        // Sampled while the clients are still connected, so their sockets and the server's threads
        // are included.
        rssLoaded = residentMiB();
        threadsLoaded = threadCount();
        for (auto &socket : clients)
            socket->abort();
        clients.clear();
        // The next iteration needs a bound count of zero and the starting number of threads;
        // otherwise leftovers would mix into its counts. A thread that stays behind shows in
        // threads_after.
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
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}
// Real time, because the server works on threads whose CPU time the benchmark thread's clock does
// not see.
BENCHMARK(BM_LoadRun)->Args({50, 1000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Clients bound by heartbeat, on a thread of their own that reads and counts every byte.
class ClientsOnThread
{
public:
    // Returns only after the connection attempts are over, so connected() is final by then. The
    // first failure ends the loop and leaves it false.
    ClientsOnThread(int count, quint16 port)
    {
        m_thread.start();
        // Work sent to m_context runs on m_thread, so sockets created there belong to that thread
        // and its event loop serves them.
        m_context.moveToThread(&m_thread);
        run([&] {
            for (int i = 0; i < count; ++i) {
                auto socket = std::make_unique<QTcpSocket>();
                socket->bind(sourceAddressOf(i));
                socket->connectToHost(QHostAddress::LocalHost, port);
                if (!socket->waitForConnected(10000))
                    return;
                QTcpSocket *raw = socket.get();
                // With the socket as context, the handler runs on the socket's thread and is
                // disconnected when the socket is destroyed.
                QObject::connect(raw, &QTcpSocket::readyRead, raw, [this, raw] { received += raw->readAll().size(); });
                NQ_PROTOCOL_MESSAGE heartbeat;
                heartbeat.body = QJsonObject{{"heartbeat", 1}, {"client_name", QStringLiteral("client%1").arg(i)},
                                             {"client_ip", "127.0.0.1"}};
                raw->write(*make_package(heartbeat));
                m_sockets.push_back(std::move(socket));
            }
            m_connected = true;
        });
    }
    ~ClientsOnThread()
    {
        // Sockets must be destroyed on the thread they live on, so this comes before its event
        // loop is told to quit.
        run([this] { m_sockets.clear(); });
        m_thread.quit();
        m_thread.wait();
    }
    bool connected() const { return m_connected; }

    // Atomic because the clients' thread adds to it while the benchmark thread polls it.
    std::atomic<qint64> received{0};

private:
    void run(const std::function<void()> &work)
    {
        // Blocks until the work is done, which lets callers capture locals by reference. Calling
        // it from m_thread itself would deadlock.
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    bool m_connected = false;
};

// Caller time of one client, per body size, for the ratios of the larger cases.
std::map<int, double> g_oneClientCallerUs;

void BM_Broadcast(benchmark::State &state)
{
    const int clientCount = int(state.range(0));
    const int bodyBytes = int(state.range(1));
    TcpServerParam param;
    param.host = QStringLiteral("127.0.0.1");
    param.port = 0;
    ServerThread server(param);
    ClientsOnThread clients(clientCount, server.port());
    if (server.port() == 0 || !clients.connected()
        || !waitFor([&] { return server.nq()->clients_snapshot().size() == clientCount; })) {
        state.SkipWithError("clients were not bound");
        return;
    }
    NQ_PROTOCOL_MESSAGE picture;
    picture.body = QJsonObject{{"cmd", "algRlt"}, {"imageData_base64", QString()}};
    const int overhead = int(make_package(picture)->size()) - 8;
    picture.body["imageData_base64"] = QString(qMax(0, bodyBytes - overhead), QLatin1Char('A'));
    const qint64 packageBytes = make_package(picture)->size();

    double callerUs = 0;
    double arrivalMs = 0;
    for (auto _ : state) {
        // Relative to the current count, so earlier traffic such as previous broadcasts does not
        // matter. Ten clients and a 1000-byte package put the target 10000 bytes higher.
        const qint64 target = clients.received + clientCount * packageBytes;
        const auto start = std::chrono::steady_clock::now();
        server.nq()->send_message(QStringLiteral("*"), picture);
        const auto sent = std::chrono::steady_clock::now();
        if (!waitFor([&] { return clients.received >= target; })) {
            state.SkipWithError("a client missed the broadcast");
            return;
        }
        const auto arrived = std::chrono::steady_clock::now();
        const std::chrono::duration<double> caller = sent - start;
        // Only the time inside send_message is reported as the iteration's time; arrival goes into
        // a counter of its own, with the polling step of about 1 ms in it.
        state.SetIterationTime(caller.count());
        callerUs += std::chrono::duration<double, std::micro>(caller).count();
        arrivalMs += std::chrono::duration<double, std::milli>(arrived - start).count();
    }
    const double iterations = double(state.iterations());
    const double meanCallerUs = callerUs / iterations;
    state.counters["caller_us"] = meanCallerUs;
    state.counters["last_arrival_ms"] = arrivalMs / iterations;
    if (clientCount == 1)
        g_oneClientCallerUs[bodyBytes] = meanCallerUs;
    // If a filter leaves out the one-client case, there is no baseline and both ratios are
    // omitted. A mean of 40 us for 10 clients against 10 us for one gives a ratio of 4, or 0.4 per
    // client.
    if (g_oneClientCallerUs.count(bodyBytes) > 0) {
        const double ratio = meanCallerUs / g_oneClientCallerUs[bodyBytes];
        state.counters["caller_vs_1_client"] = ratio;
        // At most 1 when the caller's cost grows no faster than the number of clients.
        state.counters["caller_vs_1_client_per_client"] = ratio / clientCount;
    }
}
// Each body size starts with one client, the baseline of its ratios.
BENCHMARK(BM_Broadcast)
    ->ArgNames({"clients", "body_bytes"})
    ->ArgsProduct({{1, 10, 50, 100}, {100}})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// Fewer iterations than for the small body: 100 clients times 1 MB times 10 is already about 1 GB
// over loopback.
BENCHMARK(BM_Broadcast)
    ->ArgNames({"clients", "body_bytes"})
    ->ArgsProduct({{1, 10, 50, 100}, {1000000}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
