/*
 * Puts the operator's questions on screen with Qt's modal dialogs; each call blocks until it is
 * answered.
 */
#include "reportdialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QString ReportDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                                    const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

void ReportDialogs::showWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("提示"), text, QMessageBox::Ok, parent);
    // The constructor has already created the Ok button, so it can be relabelled here.
    box.button(QMessageBox::Ok)->setText(tr("确认"));
    box.exec();
}
