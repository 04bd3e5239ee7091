/*
 * Builds a one-shot note on a repeating QObject timer: show() starts the timer, and handleTimer()
 * has to kill it at the first tick.
 */
#include "timednote.h"

#include <QObject>
#include <QTimerEvent>
#include <QWidget>

TimedNote::TimedNote(QObject &timerOwner, int durationMs)
    : m_owner(timerOwner)
    , m_durationMs(durationMs)
{
}

void TimedNote::setLabel(QWidget *label)
{
    m_label = label;
    if (m_label)
        m_label->hide();
}

void TimedNote::show()
{
    if (m_label)
        m_label->show();
    if (m_timerId != 0)
        m_owner.killTimer(m_timerId);
    m_timerId = m_owner.startTimer(m_durationMs);
}

bool TimedNote::handleTimer(const QTimerEvent *event)
{
    // Events of the owner's other timers return false and change nothing here.
    if (m_timerId == 0 || event->timerId() != m_timerId)
        return false;
    m_owner.killTimer(m_timerId);
    m_timerId = 0;
    if (m_label)
        m_label->hide();
    return true;
}
