// Insert latency of the result database under three concurrent writers, on a file
// that already holds many rows: each insert is timed on its own and the median and
// 99th percentile are reported per row kind. Three cases: the writers alone (the
// baseline), beside a history query that reads the whole recognition table again and
// again, and beside another program's connection that holds a read transaction for
// the whole run. The two latter report their p99 as a ratio to the baseline's, measured
// in the same run.
#include "detectdatadb.h"
#include "resultrecords.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Bound as the limit of the seeding statements, one run per table, and compared afterwards with
// the row count of kztable.
constexpr int kSeedRowsPerTable = 100000;
constexpr int kSeedPictureBytes = 512;            // small pictures for the rows already there
constexpr int kMeasuredPictureBytes = 100 * 1024; // the measured recognition rows carry 100 KB
constexpr int kWriterThreads = 3;

// RowKindCount stays last because it sizes the per-kind arrays and is the modulus that hands out
// kinds. The order must match kKindNames, which is indexed by these values.
enum RowKind { Recognition, Log, Positioning, RowKindCount };
const std::array<const char *, RowKindCount> kKindNames = {"recognition", "log", "positioning"};

// Fills the three written tables in one transaction through a connection of its own.
bool seed(const QString &path)
{
    // The name is free again when seed returns, so the next case can register it for its own file.
    const QString name = QStringLiteral("bench-seed");
    // Counts i from 1 up to the bound limit: with 100000, the step from 99999 still passes i < ?
    // and yields 100000, where the recursion ends.
    const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    // Times spread over a year, in the stored "yyyy-MM-dd hh:mm:ss" form.
    const QString time = QStringLiteral("printf('2024-%02d-%02d %02d:%02d:%02d', 1 + i / 2678400 % 12, "
                                        "1 + i / 86400 % 28, i / 3600 % 24, i / 60 % 60, i % 60)");
    // Placeholders are filled by position. The row limit comes first since the WITH clause opens
    // each statement; the recognition rows then take the picture size for randomblob. In the log
    // rows, 4 + i % 2 alternates the classes '4' and '5', and the leading '' || turns them into
    // text.
    const std::vector<std::pair<QString, QVariantList>> statements = {
        {rows + "INSERT INTO kztable (model, diameter, hight, correlate, detecttime, time, pic) "
                "SELECT 'M' || (i % 40), 500.0, 200.0, 0.9, 0.2, " + time + ", randomblob(?) FROM n",
         {kSeedRowsPerTable, kSeedPictureBytes}},
        {rows + "INSERT INTO warningtable (class, message, time) "
                "SELECT '' || (4 + i % 2), 'seeded log row ' || i, " + time + " FROM n",
         {kSeedRowsPerTable}},
        {rows + "INSERT INTO valueTable (modeName, runState, ImagePath, center, centerPix, errorCode, score, "
                "angle, runtime) SELECT 'M' || (i % 40), 'run Alg success', '/archive/' || i || '.jpg', "
                "'(1,2)', '(3,4)', 16, 97.5, 123.4, 0.05 FROM n",
         {kSeedRowsPerTable}},
    };
    // The inner block ends the life of the connection handle and its queries before
    // removeDatabase, which Qt requires; a handle still alive there would leave the connection in
    // use.
    bool ok = true;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        // One transaction spares a commit per row for 300000 rows. After a failure the commit is
        // skipped, so closing the connection drops whatever was inserted.
        ok = database.open() && database.transaction();
        for (const auto &[text, values] : statements) {
            if (!ok)
                break;
            QSqlQuery query(database);
            query.prepare(text);
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec()) {
                fprintf(stderr, "seeding failed: %s\n", qPrintable(query.lastError().text()));
                ok = false;
            }
        }
        ok = ok && database.commit();
        // Demands exactly the seeded count, so seeding also fails if kztable already held rows.
        QSqlQuery check(database);
        ok = ok && check.exec(QStringLiteral("select count(*) from kztable")) && check.next()
             && check.value(0).toInt() == kSeedRowsPerTable;
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The fixed generator seed gives the same bytes in each run, so the cases store identical
// pictures. Skipping initialisation is fine because the loop overwrites the whole array.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20240501);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Nearest-rank percentile on a copy, so the caller's samples keep their order. With 2000 samples
// and 0.99 the rank is 1980, that is index 1979 after sorting; 0.5 gives index 999. The clamp
// keeps a fraction of 0 at the first sample, and an empty set yields 0.
double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t rank = size_t(std::ceil(fraction * double(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

// The values travel as the benchmark's second integer argument and are cast back from
// state.range(1).
enum Company { Alone, HistoryQuery, ExternalReader };

// p99 per row kind of the case without company, for the ratios of the others.
std::array<double, RowKindCount> g_aloneP99{};

// What runs beside the writers until stopped.
class Companion
{
public:
    // With Alone neither branch runs, and both the thread and the reader query stay null. The
    // history thread uses this object and db by reference, so both must outlive it; the
    // destructor's wait ensures that for this object.
    Companion(Company company, DetectDataDB &db, const QString &path)
    {
        if (company == HistoryQuery) {
            m_thread.reset(QThread::create([this, &db] {
                // The range encloses the seeded 2024 rows and the measured 2025 rows, so the
                // result grows while the writers work.
                const QVariantMap wholeYear = {{"Type", 2}, {"time1", "2000-01-01 00:00:00"},
                                               {"time2", "2100-01-01 00:00:00"}};
                while (!m_stop.load()) {
                    SqlRows rows;
                    db.selectData(wholeYear, rows);
                    ++queries;
                }
            }));
            m_thread->start();
        } else if (company == ExternalReader) {
            QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kReaderName);
            reader.setDatabaseName(path);
            // In SQLite a plain BEGIN takes no lock yet; the read starts with the select below and
            // its first fetched row. The query is kept as a member, standing on that row, so the
            // read stays open while the writers run.
            m_readerOpen = reader.open() && reader.transaction();
            m_readerQuery = std::make_unique<QSqlQuery>(reader);
            m_readerOpen = m_readerOpen && m_readerQuery->exec(QStringLiteral("select * from kztable"))
                           && m_readerQuery->next();
        }
    }
    ~Companion()
    {
        // The flag must be set before the wait, or the loop would not end. A pass already under
        // way is finished first.
        m_stop = true;
        if (m_thread)
            m_thread->wait();
        // The open select goes first, then the transaction, then the connection. Passing false
        // fetches the connection without opening it, and the temporaries leave no handle behind
        // for removeDatabase. The query also exists when opening failed, so that case is cleaned
        // up too.
        if (m_readerQuery) {
            m_readerQuery.reset();
            QSqlDatabase::database(kReaderName, false).rollback();
            QSqlDatabase::database(kReaderName, false).close();
            QSqlDatabase::removeDatabase(kReaderName);
        }
    }
    // True when no reader was asked for; otherwise the open, the transaction and the first row
    // must all have succeeded.
    bool ready() const { return !m_readerQuery || m_readerOpen; }

    // Counted on the history thread and read on the benchmark thread, hence atomic.
    std::atomic<int> queries{0};

private:
    // A single fixed name, so only one companion with an external reader may exist at a time.
    static inline const QString kReaderName = QStringLiteral("bench-external-reader");
    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QSqlQuery> m_readerQuery;
    bool m_readerOpen = false;
};

void BM_InsertLatencyThreeWriters(benchmark::State &state)
{
    const int insertsPerWriter = int(state.range(0));
    const Company company = Company(state.range(1));
    // Declared before db, and so destroyed after it: the database object is gone before its folder
    // is deleted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wheelhubkz.db"));
    DetectDataDB db(path, QStringLiteral("QSQLITE"));
    // The order matters: seed only inserts, so the tables must exist by then.
    if (!db.initDB() || !seed(path)) {
        state.SkipWithError("cannot prepare the database");
        return;
    }
    const QByteArray picture = randomBytes(kMeasuredPictureBytes);
    // Made on this (GUI) thread: the record holds a QPixmap.
    LocateResult located;
    located.name = QStringLiteral("M7");
    located.message = QStringLiteral("run Alg success");
    located.centerPix = QPointF(320.5, 240.25);
    located.score = 97.25;

    std::array<std::vector<double>, RowKindCount> latenciesMs;
    int failures = 0;
    int queries = 0;
    for (auto _ : state) {
        // Built before the clock starts and destroyed at the end of the loop body, after the
        // writers have been joined, so neither its start nor its shutdown counts in the iteration
        // time.
        Companion companion(company, db, path);
        if (!companion.ready()) {
            state.SkipWithError("the external reader could not hold its transaction");
            return;
        }
        // Each writer touches only its own slot, so the timings need no lock that would disturb
        // them. They are merged after the join.
        std::array<std::array<std::vector<double>, RowKindCount>, kWriterThreads> perWriter;
        std::array<int, kWriterThreads> writerFailures{};
        std::vector<std::unique_ptr<QThread>> writers;
        const auto started = std::chrono::steady_clock::now();
        for (int w = 0; w < kWriterThreads; ++w) {
            // The index w is captured by value because the loop changes it while the thread runs.
            // What is captured by reference outlives the thread thanks to the wait below.
            writers.emplace_back(QThread::create([&, w] {
                // With 2000 steps a writer makes 667, 667 and 666 rows of the three kinds, each
                // writer being short of a different one, so together they give 2000 samples per
                // kind.
                for (int i = 0; i < insertsPerWriter; ++i) {
                    // Writers start on different kinds so that every kind meets the others.
                    const RowKind kind = RowKind((i + w) % RowKindCount);
                    const QString time = QStringLiteral("2025-01-01 00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
                    // Building the time text is left out of the measurement, while building the
                    // value map or list inside the call is part of it.
                    const auto before = std::chrono::steady_clock::now();
                    bool stored = false;
                    switch (kind) {
                    case Recognition:
                        stored = db.insertDetectResult({{"model", "M7"}, {"diameter", 512.0}, {"hight", 210.0},
                                                        {"correlate", 0.93}, {"detecttime", 0.21}, {"time", time},
                                                        {"pic", picture}});
                        break;
                    case Log:
                        stored = db.insertWarning({QStringLiteral("writer %1 row %2").arg(w).arg(i), time, "5"});
                        break;
                    default:
                        stored = db.insertValue(located);
                        break;
                    }
                    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
                    perWriter[w][kind].push_back(took.count());
                    // A failed insert still leaves its timing in the samples; the failure count
                    // later marks the whole case as an error.
                    writerFailures[w] += stored ? 0 : 1;
                }
            }));
            writers.back()->start();
        }
        for (std::unique_ptr<QThread> &writer : writers)
            writer->wait();
        const std::chrono::duration<double> total = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(total.count());
        // Read while the history thread may still be running, so an unfinished pass is not
        // counted.
        queries += companion.queries.load();
        for (int w = 0; w < kWriterThreads; ++w) {
            failures += writerFailures[w];
            for (int kind = 0; kind < RowKindCount; ++kind)
                latenciesMs[kind].insert(latenciesMs[kind].end(), perWriter[w][kind].begin(), perWriter[w][kind].end());
        }
    }
    if (failures > 0)
        state.SkipWithError("some inserts were not stored");
    for (int kind = 0; kind < RowKindCount; ++kind) {
        const std::string name = kKindNames[kind];
        const double p99 = percentile(latenciesMs[kind], 0.99);
        state.counters[name + "_median_ms"] = percentile(latenciesMs[kind], 0.5);
        state.counters[name + "_p99_ms"] = p99;
        // Without a baseline run in the same process the stored value stays 0, and the ratio is
        // left out instead of dividing by zero.
        if (company == Alone)
            g_aloneP99[kind] = p99;
        else if (g_aloneP99[kind] > 0)
            state.counters[name + "_p99_vs_alone"] = p99 / g_aloneP99[kind];
    }
    state.counters["inserts"] = double(kWriterThreads * insertsPerWriter * state.iterations());
    if (company == HistoryQuery)
        state.counters["history_queries"] = queries;
}

// The baseline runs first: cases run in the order they are registered.
BENCHMARK(BM_InsertLatencyThreeWriters)
    ->ArgNames({"inserts_per_writer", "company"})
    ->Args({2000, Alone})
    ->Args({2000, HistoryQuery})
    ->Args({2000, ExternalReader})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
