#pragma once

#include "idesigner.h"

#include <QPointer>

class TaskDesignerWindow;

// The task designer module's instance: the designer window over the engine's tasks.
// GUI thread only; a QApplication must exist.
class TaskDesigner : public IDesigner
{
public:
    TaskDesigner();
    // Deletes the window unless its parent has already done so.
    ~TaskDesigner() override;
    TaskDesigner(const TaskDesigner &) = delete;
    TaskDesigner &operator=(const TaskDesigner &) = delete;

    bool setEngine(IEngine *engine) override;
    // Shows the window as a window of its own over `parent` (may be null), with the
    // tasks read afresh.
    bool showDesigner(QWidget *parent) override;
    bool hideDesigner() override;
    bool isHidden() override;

    // The window; null once its parent deleted it.
    TaskDesignerWindow *window() const;

private:
    QPointer<TaskDesignerWindow> m_window;
};
