#pragma once

#include "ioperatordialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Answers the page's questions in place of the operator: each question takes the next prepared
// answer of its kind, and every question is recorded instead of shown. With no answer left a file
// or folder question is cancelled, a question is closed (OK when OK is its only button, else
// Cancel) and a dialog is rejected. The script is shared, so the test keeps reading it after the
// page took the dialogs.
class ScriptedOperatorDialogs : public IOperatorDialogs
{
public:
    // Plays the operator in a dialog that runDialog was given and returns its result.
    using DialogAnswer = std::function<int(QDialog &)>;

    struct Script
    {
        // Prepared answers, taken from the front.
        QStringList fileAnswers;
        QList<QStringList> fileListAnswers;
        QStringList folderAnswers;
        QList<bool> questionAnswers;
        QList<DialogAnswer> dialogAnswers;

        // What was asked, in order. File and folder questions share the caption and directory lists.
        QStringList fileCaptions;
        QStringList fileFilters;
        QStringList fileDirectories;
        QList<const QWidget *> fileParents;
        QStringList messages;
        QStringList messageTitles;
        QList<Question> questions;
        QStringList dialogTitles;
    };

    explicit ScriptedOperatorDialogs(std::shared_ptr<Script> script);

    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    void showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text) override;
    bool ask(QWidget *parent, const Question &question) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                              const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory) override;
    int runDialog(QDialog &dialog) override;

private:
    void recordFileQuestion(QWidget *parent, const QString &caption, const QString &directory,
                            const QString &filter);

    std::shared_ptr<Script> m_script;
};

// While alive, scripted dialogs are the process's operator dialogs (OperatorDialogs::instance);
// the ones installed before come back after.
class ScopedOperatorDialogs
{
public:
    ScopedOperatorDialogs();
    ~ScopedOperatorDialogs();
    ScopedOperatorDialogs(const ScopedOperatorDialogs &) = delete;
    ScopedOperatorDialogs &operator=(const ScopedOperatorDialogs &) = delete;

    ScriptedOperatorDialogs::Script &script() const;

private:
    std::shared_ptr<ScriptedOperatorDialogs::Script> m_script;
    std::unique_ptr<IOperatorDialogs> m_previous;
};
