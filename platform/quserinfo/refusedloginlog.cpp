#include "refusedloginlog.h"

#include "userconstants.h"
#include "userlog.h"

#include "detectdatadb.h"
#include "hxfileutils.h"
#include "resultdbconstants.h"

RefusedLogInLog::RefusedLogInLog(QString databasePath)
    : m_databasePath(std::move(databasePath))
{
}

RefusedLogInLog::~RefusedLogInLog() = default;

bool RefusedLogInLog::record(const QString &name)
{
    if (!m_database) {
        m_database = std::make_unique<DetectDataDB>(m_databasePath, QLatin1String(ResultDb::kDriver));
        // Makes the log table in a new file. A false result that still leaves the table
        // usable (the station holding a transaction refuses only the journal switch)
        // must not lose the row, so the insert below decides.
        m_database->initDB();
    }
    WarningRecord row;
    row.message = name + QLatin1Char(':') + tr("登录被拒绝，用户名或密码错误");
    row.time = currentDateTimeText(QLatin1String(ResultDb::kTimeFormat));
    row.logClass = QLatin1String(UserConstants::kRefusedLogInLogClass);
    if (m_database->insertWarning(row))
        return true;
    qCWarning(hxUserLog).noquote() << "the refused log-in of" << name << "is not in the log table of" << m_databasePath;
    return false;
}
