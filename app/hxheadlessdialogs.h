#pragma once

#include "ioperatordialogs.h"

// The operator dialogs for boxes that may come while nobody can answer them, such as the
// start-up's failure boxes. On the offscreen platform the station's own modal box would
// wait for ever, so there a message is logged and answered at once and a question is
// answered as closing its box would; every other case, and dialogs that were installed in
// place of the station's own (tests), get the process's operator dialogs unchanged.
// GUI thread only.
class hxHeadlessDialogs : public IOperatorDialogs
{
public:
    // Whether boxes are logged and answered here instead of shown.
    static bool answersBoxes();

    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    void showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text) override;
    bool ask(QWidget *parent, const Question &question) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                              const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory) override;
    int runDialog(QDialog &dialog) override;
};
