#pragma once

#include <QString>

class QWidget;

// The modal questions a page puts to the operator: a file to open and a message to read.
// Pages call them through this interface so tests can answer in place of the operator.
class IOperatorDialogs
{
public:
    enum class MessageKind { Information, Warning };

    virtual ~IOperatorDialogs() = default;

    // Asks for an existing file to open, starting in `directory`, offering `filter`
    // ("Image Files (*.png *.jpg)"); the chosen absolute path, or an empty text when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    // Shows `text` under `title` and returns once the operator has confirmed it.
    virtual void showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text) = 0;
};
