#pragma once

#include <QString>

// The demo library that tests start the whole station on: made once by the tests' ctest
// fixture with the demo maker (or by the first test that finds it missing, when a binary is
// run by hand), and laid out for each test as scripts/run.sh lays out build/demo.
class DemoStation
{
public:
    // seed: the folder the fixture makes; maker: the demo maker program; stationDir: the
    // build's station folder (the host, the station library and the stand-ins).
    DemoStation(QString seed, QString maker, QString stationDir);

    // Makes the seed when it is missing or unfinished; false, with a failed expectation,
    // when that fails.
    bool ensureSeed() const;
    // A copy of the seed in appDir (which should be empty) with the station folder's entries
    // linked in; false, with a failed expectation naming the entry, when one fails.
    bool layOut(const QString &appDir) const;

private:
    QString m_seed;
    QString m_maker;
    QString m_stationDir;
};
