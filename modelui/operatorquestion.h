#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Puts a question to the operator through the process's operator dialogs: a box with `icon`,
// `title` and `text`, the station's icon and OK ("确认"), with Cancel ("取消") beside it when
// `withCancel`. True exactly when the operator answered OK; with OK alone, closing the box answers
// OK as well. GUI thread only.
bool askOperator(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 bool withCancel);
