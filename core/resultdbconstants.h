#pragma once

// Names inside the result database file. Stored files depend on them.
namespace ResultDb {

constexpr char kFileName[] = "wheelhubkz.db";           // in the application directory
constexpr char kDriver[] = "QSQLITE";

constexpr char kRecognitionTable[] = "kztable";         // one row per recognition
constexpr char kTimeTable[] = "kztimetable_2";          // typed time periods
constexpr char kLogTable[] = "warningtable";            // one row per log entry
constexpr char kPositioningTable[] = "valueTable";      // one row per positioning result

constexpr char kKeyColumn[] = "uid";
constexpr char kKeyType[] = "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL";

constexpr char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";   // local time texts of kztable and warningtable

// Every connection waits this long for a lock held elsewhere before a statement fails.
constexpr char kConnectOptions[] = "QSQLITE_BUSY_TIMEOUT=10000";
// The write-ahead log is copied back into the file this often, off the writers' path (milliseconds).
constexpr int kCheckpointIntervalMs = 1000;

// Result rows the database did not take are tried again this often (milliseconds), and at most
// this many wait (the setting CheckDB/unstoredRowsMax, this by default).
constexpr int kUnstoredRetryMs = 3000;
constexpr int kUnstoredRowsMax = 10000;
// Where the rows still waiting at shutdown are kept for the next start, in the application directory.
constexpr char kUnstoredRowsFile[] = "user/unstored-results.jsonl";

} // namespace ResultDb
