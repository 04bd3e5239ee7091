/*
 * Keeps at most one entry per source in a list searched linearly, so raise and clear can both stop
 * at the first match.
 */
#include "statusfaults.h"

bool StatusFaults::raise(Source source, const QString &text)
{
    for (QPair<Source, QString> &fault : m_faults) {
        if (fault.first == source) {
            // The entry keeps its place, so a repeated fault stays ahead of younger ones.
            fault.second = text;
            return false;
        }
    }
    m_faults.append({source, text});
    return true;
}

bool StatusFaults::clear(Source source)
{
    for (int i = 0; i < m_faults.size(); ++i) {
        if (m_faults.at(i).first == source) {
            m_faults.removeAt(i);
            return true;
        }
    }
    return false;
}

QStringList StatusFaults::texts() const
{
    QStringList texts;
    for (const QPair<Source, QString> &fault : m_faults)
        texts.append(fault.second);
    return texts;
}
