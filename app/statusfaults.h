#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The faults the status bar's state label shows beside the detection state while they last:
// one text per source, in the order they arose. Raising a source that shows a fault already
// only updates its text, so the caller can tell the start of a fault (worth a line in the
// detection log) from its repeats. GUI thread.
class StatusFaults
{
public:
    enum class Source { LinePort, UnstoredResults, DroppedResults };

    // Shows `text` for `source`; true when the source showed no fault before.
    bool raise(Source source, const QString &text);
    // Takes the source's fault off; true when it showed one.
    bool clear(Source source);
    // The texts shown, oldest fault first; empty when there is none.
    QStringList texts() const;

private:
    QList<QPair<Source, QString>> m_faults;
};
