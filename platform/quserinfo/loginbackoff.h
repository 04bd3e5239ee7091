#pragma once

#include <QHash>
#include <QString>

// Slows down guessing a password: after kFreeLogInRefusals refused log-ins in a row for one
// name, every further attempt for that name waits before its password is checked, first
// kFirstLogInWaitMs, doubling with every further refusal up to kMaxLogInWaitMs. A log-in
// that succeeds starts the name afresh. Names that exist and names that do not are treated
// alike, so the waits tell nothing about which exist.
class LogInBackoff
{
public:
    // Milliseconds the next attempt for `name` waits before it is checked; 0 for none.
    int waitBefore(const QString &name) const;
    void refused(const QString &name);
    void succeeded(const QString &name);

private:
    QHash<QString, int> m_refusalsInARow;
};
