#pragma once

#include <QString>
#include <QStringList>

// One work order: its name, the models it recognises in the order they were added, the
// operator's remark and the stored "use" flag. A plain record, copied by value.
struct WorkItem
{
    // The work order's name; equal to the name the store keeps it under.
    QString key;
    // Names of the models of the work order, in the order they were added.
    QStringList DefectList;
    // The operator's remark, plain text.
    QString about;
    // Stored and loaded with the work order; true for a new one and when the file lacks it.
    bool use = true;
};
