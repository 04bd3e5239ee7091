/*
 * Forwards the designer calls to one window, created with the instance. A parent may delete that
 * window first, so each call checks the guarded pointer, and a lost window counts as hidden.
 */
#include "taskdesigner.h"

#include "taskdesignerwindow.h"

TaskDesigner::TaskDesigner()
    : m_window(new TaskDesignerWindow)
{
}

TaskDesigner::~TaskDesigner()
{
    delete m_window.data();
}

bool TaskDesigner::setEngine(IEngine *engine)
{
    if (!m_window)
        return false;
    m_window->setEngine(engine);
    return true;
}

bool TaskDesigner::showDesigner(QWidget *parent)
{
    if (!m_window)
        return false;
    // setParent hides a window even when the parent is unchanged, so it is called only for a new
    // one.
    if (m_window->parentWidget() != parent)
        m_window->setParent(parent, Qt::Window);
    m_window->refreshTasks();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

bool TaskDesigner::hideDesigner()
{
    if (!m_window)
        return false;
    m_window->hide();
    return true;
}

bool TaskDesigner::isHidden()
{
    return !m_window || m_window->isHidden();
}

TaskDesignerWindow *TaskDesigner::window() const
{
    return m_window.data();
}
