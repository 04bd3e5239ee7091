/*
 * Plays the operator from a script that the test shares with the installed dialogs. Each call
 * first records what was asked and then takes the front answer of its kind, so questions without a
 * prepared answer show up in the record too. ScopedOperatorDialogs creates the script, installs
 * the dialogs that use it and puts the previous ones back at its end.
 */
#include "scriptedoperatordialogs.h"

#include "operatordialogs.h"

#include <QDialog>

ScriptedOperatorDialogs::ScriptedOperatorDialogs(std::shared_ptr<Script> script)
    : m_script(std::move(script))
{
}

QString ScriptedOperatorDialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                              const QString &filter)
{
    recordFileQuestion(parent, caption, directory, filter);
    return m_script->fileAnswers.isEmpty() ? QString() : m_script->fileAnswers.takeFirst();
}

void ScriptedOperatorDialogs::showMessage(QWidget *parent, MessageKind kind, const QString &title,
                                          const QString &text)
{
    Q_UNUSED(parent)
    Q_UNUSED(kind)
    m_script->messageTitles.append(title);
    m_script->messages.append(text);
}

bool ScriptedOperatorDialogs::ask(QWidget *parent, const Question &question)
{
    Q_UNUSED(parent)
    m_script->questions.append(question);
    // Without a Cancel button the result is true (OK), with one it is false.
    if (m_script->questionAnswers.isEmpty())
        return !question.withCancel;
    return m_script->questionAnswers.takeFirst();
}

QStringList ScriptedOperatorDialogs::openFileNames(QWidget *parent, const QString &caption,
                                                   const QString &directory, const QString &filter)
{
    recordFileQuestion(parent, caption, directory, filter);
    // One question uses up one whole list, which stands for all the files chosen together.
    return m_script->fileListAnswers.isEmpty() ? QStringList() : m_script->fileListAnswers.takeFirst();
}

QString ScriptedOperatorDialogs::existingDirectory(QWidget *parent, const QString &caption,
                                                   const QString &directory)
{
    // A folder question has no filter, but an empty one is recorded so that the four file lists
    // stay equally long and one index means the same question in each.
    recordFileQuestion(parent, caption, directory, QString());
    return m_script->folderAnswers.isEmpty() ? QString() : m_script->folderAnswers.takeFirst();
}

int ScriptedOperatorDialogs::runDialog(QDialog &dialog)
{
    // Recorded before the answer runs, since the answer may change the dialog.
    m_script->dialogTitles.append(dialog.windowTitle());
    if (m_script->dialogAnswers.isEmpty())
        return QDialog::Rejected;
    // The answer leaves the list before it is called, so a dialog opened from within it takes the
    // next one. The dialog is not executed here; the answer has to do so itself if it needs that.
    return m_script->dialogAnswers.takeFirst()(dialog);
}

void ScriptedOperatorDialogs::recordFileQuestion(QWidget *parent, const QString &caption,
                                                 const QString &directory, const QString &filter)
{
    m_script->fileParents.append(parent);
    m_script->fileCaptions.append(caption);
    m_script->fileDirectories.append(directory);
    m_script->fileFilters.append(filter);
}

// The script is built first because the dialogs installed by the second initializer share it; this
// relies on the members' order of declaration.
ScopedOperatorDialogs::ScopedOperatorDialogs()
    : m_script(std::make_shared<ScriptedOperatorDialogs::Script>())
    , m_previous(OperatorDialogs::install(std::make_unique<ScriptedOperatorDialogs>(m_script)))
{
}

ScopedOperatorDialogs::~ScopedOperatorDialogs()
{
    // The test must not use the reference from script() after this object is gone, unless
    // something else still holds the script.
    OperatorDialogs::install(std::move(m_previous));
}

ScriptedOperatorDialogs::Script &ScopedOperatorDialogs::script() const
{
    return *m_script;
}
