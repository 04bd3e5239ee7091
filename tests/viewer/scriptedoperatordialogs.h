#pragma once

#include "ioperatordialogs.h"

#include <QString>
#include <QStringList>

#include <memory>

// Answers the page's questions in place of the operator: each file question takes the next
// prepared answer (none left: cancelled), and every message is recorded instead of shown.
// The script is shared, so the test keeps reading it after the page took the dialogs.
class ScriptedOperatorDialogs : public IOperatorDialogs
{
public:
    struct Script
    {
        QStringList fileAnswers;
        QStringList fileCaptions;
        QStringList fileFilters;
        QStringList fileDirectories;
        QStringList messages;
        QStringList messageTitles;
    };

    explicit ScriptedOperatorDialogs(std::shared_ptr<Script> script)
        : m_script(std::move(script))
    {
    }

    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override
    {
        Q_UNUSED(parent)
        m_script->fileCaptions.append(caption);
        m_script->fileDirectories.append(directory);
        m_script->fileFilters.append(filter);
        return m_script->fileAnswers.isEmpty() ? QString() : m_script->fileAnswers.takeFirst();
    }

    void showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text) override
    {
        Q_UNUSED(parent)
        Q_UNUSED(kind)
        m_script->messageTitles.append(title);
        m_script->messages.append(text);
    }

private:
    std::shared_ptr<Script> m_script;
};
