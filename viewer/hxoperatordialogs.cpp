#include "hxoperatordialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QString hxOperatorDialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                        const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

void hxOperatorDialogs::showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text)
{
    const QMessageBox::Icon icon = kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(tr("确认"));
    box.exec();
}
