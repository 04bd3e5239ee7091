#pragma once

#include "ireportdialogs.h"

#include <QCoreApplication>

// The data-query program's questions as modal dialogs: Qt's save-file dialog and a
// warning box titled "提示" with its button labelled "确认". GUI thread only.
class ReportDialogs : public IReportDialogs
{
    Q_DECLARE_TR_FUNCTIONS(ReportDialogs)

public:
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                         const QString &filter) override;
    void showWarning(QWidget *parent, const QString &text) override;
};
