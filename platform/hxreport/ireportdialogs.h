#pragma once

#include <QString>

class QWidget;

// The modal questions of the data-query program. The window calls them through
// this interface so tests can answer in place of the operator.
class IReportDialogs
{
public:
    virtual ~IReportDialogs() = default;

    // Asks where to save a file, proposing `suggestedPath` and offering `filter`
    // ("CSV (*.csv)"); the chosen path, or an empty text when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                                 const QString &filter) = 0;
    // Shows a warning and returns once the operator has confirmed it.
    virtual void showWarning(QWidget *parent, const QString &text) = 0;
};
