#pragma once

class IEngine;
class QWidget;

// The task designer module: an editor window for the positioning engine's tasks. Plain
// abstract class; the module's init entry makes the instance and the station deletes it
// through the destructor before it releases the engine. The bool results are not read.
class IDesigner
{
public:
    virtual ~IDesigner() = default;

    // The designer edits that engine's tasks from now on.
    virtual bool setEngine(IEngine *engine) = 0;
    // Shows the designer window over `parent`.
    virtual bool showDesigner(QWidget *parent) = 0;
    virtual bool hideDesigner() = 0;
    // True when the designer window is not shown.
    virtual bool isHidden() = 0;
};
