#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The test modules' record of what the station called: one line per call, appended to the
// file that HX_TEST_MODULE_JOURNAL names (nothing when it is unset), so a test sees which
// modules were tried and in which order.
constexpr char kModuleJournalVariable[] = "HX_TEST_MODULE_JOURNAL";

inline void journal(const QString &line)
{
    const QString path = qEnvironmentVariable(kModuleJournalVariable);
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}
