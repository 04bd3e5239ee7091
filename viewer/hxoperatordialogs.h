#pragma once

#include "ioperatordialogs.h"

#include <QCoreApplication>

// The operator's questions as the station's modal dialogs: Qt's file dialog, and a message box
// with the confirm button labelled "确认". GUI thread only.
class hxOperatorDialogs : public IOperatorDialogs
{
    Q_DECLARE_TR_FUNCTIONS(hxOperatorDialogs)

public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    void showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text) override;
};
