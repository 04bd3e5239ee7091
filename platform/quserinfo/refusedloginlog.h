#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

class DetectDataDB;

// Files every refused log-in as a row of the result database's log table, so it is seen
// where the station's other events are: the user name that was tried, never a password.
// The database is opened on the first refusal. GUI thread.
class RefusedLogInLog
{
    Q_DECLARE_TR_FUNCTIONS(RefusedLogInLog)

public:
    // databasePath: the result database file.
    explicit RefusedLogInLog(QString databasePath);
    ~RefusedLogInLog();
    RefusedLogInLog(const RefusedLogInLog &) = delete;
    RefusedLogInLog &operator=(const RefusedLogInLog &) = delete;

    // Stores "<name>:..." in the class of user actions at the station clock's time. False,
    // logged, when the row was not stored.
    bool record(const QString &name);

private:
    QString m_databasePath;
    std::unique_ptr<DetectDataDB> m_database;
};
