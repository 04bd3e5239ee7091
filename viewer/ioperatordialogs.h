#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// The modal questions a page puts to the operator: files and folders to open, messages to read,
// questions to answer and dialogs to fill in. Pages call them through this interface so tests can
// answer in place of the operator.
class IOperatorDialogs
{
public:
    // Critical: a failure the station cannot go on from (its box confirms with Yes).
    enum class MessageKind { Information, Warning, Critical };

    // A question with an OK button and, when `withCancel`, a Cancel button beside it. Empty button
    // texts take the station's own, "确认" and "取消".
    struct Question
    {
        MessageKind kind = MessageKind::Information;
        QString title;
        QString text;
        bool withCancel = false;
        QString okText;
        QString cancelText;
    };

    virtual ~IOperatorDialogs() = default;

    // Asks for an existing file to open, starting in `directory`, offering `filter`
    // ("Image Files (*.png *.jpg)"); the chosen absolute path, or an empty text when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    // Shows `text` under `title` and returns once the operator has confirmed it.
    virtual void showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text) = 0;

    // Puts `question` and returns true exactly when the operator answered OK. With OK alone,
    // closing the box answers OK as well; with Cancel beside it, closing answers Cancel.
    virtual bool ask(QWidget *parent, const Question &question) = 0;
    // Asks for one or more existing files, as openFileName; the chosen absolute paths in the
    // order given, or an empty list when cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                      const QString &filter) = 0;
    // Asks for an existing folder, starting in `directory` (empty: the working folder), showing
    // folders only; its absolute path, or an empty text when cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory) = 0;
    // Runs `dialog` modally and returns its result: QDialog::Accepted, QDialog::Rejected or the
    // code it was closed with.
    virtual int runDialog(QDialog &dialog) = 0;
};
