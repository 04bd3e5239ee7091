#pragma once

class QObject;
class QTimerEvent;
class QWidget;

// The note a settings page shows after an Apply: visible at once, hidden one duration after
// the last show. Runs on a timer of the owning page, which hands its timer events to
// handleTimer(). GUI thread only.
class TimedNote
{
public:
    // `timerOwner` receives the timer events; `durationMs` is how long the note stays.
    TimedNote(QObject &timerOwner, int durationMs);

    // The label that is the note; hidden now. Null: nothing is shown or hidden.
    void setLabel(QWidget *label);
    // Shows the note and starts its timer again, so only one timer ever runs.
    void show();
    // True when `event` is the note's timer: the timer then stops and the note is hidden.
    bool handleTimer(const QTimerEvent *event);
    // Id of the running timer; 0 when there is none.
    int timerId() const { return m_timerId; }

private:
    QObject &m_owner;
    int m_durationMs;
    QWidget *m_label = nullptr;
    int m_timerId = 0;
};
