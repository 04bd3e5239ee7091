#pragma once

#include "ioperatordialogs.h"

#include <QCoreApplication>

// The operator's questions as the station's modal dialogs: Qt's file and folder dialogs, and
// message boxes with the station's icon and the buttons labelled "确认" and "取消". GUI thread only.
class hxOperatorDialogs : public IOperatorDialogs
{
    Q_DECLARE_TR_FUNCTIONS(hxOperatorDialogs)

public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    void showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text) override;
    bool ask(QWidget *parent, const Question &question) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                              const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory) override;
    int runDialog(QDialog &dialog) override;
};
