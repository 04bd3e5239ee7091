/*
 * Asks the operator through modal Qt dialogs, each call blocking until the dialog closes. The file
 * and folder questions go straight to Qt's static functions, while showMessage() packs its text
 * into a Question and shares the message box built by ask().
 */
#include "hxoperatordialogs.h"

#include "hxviewerconstants.h"

#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(IOperatorDialogs::MessageKind kind)
{
    switch (kind) {
    case IOperatorDialogs::MessageKind::Warning:
        return QMessageBox::Warning;
    case IOperatorDialogs::MessageKind::Critical:
        return QMessageBox::Critical;
    case IOperatorDialogs::MessageKind::Information:
        break;
    }
    // Reached by the Information case and by a value outside the enumeration. With no default
    // label, compilers can warn when a new kind is not handled.
    return QMessageBox::Information;
}

void relabel(QMessageBox &box, QMessageBox::StandardButton button, const QString &text)
{
    // button() returns null for a button the box does not have, so ask() may relabel Cancel
    // without checking withCancel.
    if (QAbstractButton *shown = box.button(button))
        shown->setText(text);
}

} // namespace

QString hxOperatorDialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                        const QString &filter)
{
    // Cancelling gives an empty string, which callers must test for.
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

void hxOperatorDialogs::showMessage(QWidget *parent, MessageKind kind, const QString &title, const QString &text)
{
    Question question;
    question.kind = kind;
    question.title = title;
    question.text = text;
    ask(parent, question);
}

bool hxOperatorDialogs::ask(QWidget *parent, const Question &question)
{
    // A critical box confirms with Yes, the others with OK.
    const QMessageBox::StandardButton confirm =
        question.kind == MessageKind::Critical ? QMessageBox::Yes : QMessageBox::Ok;
    const QMessageBox::StandardButtons buttons =
        question.withCancel ? confirm | QMessageBox::Cancel : QMessageBox::StandardButtons(confirm);
    QMessageBox box(boxIcon(question.kind), question.title, question.text, buttons, parent);
    box.setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    relabel(box, confirm, question.okText.isEmpty() ? tr("确认") : question.okText);
    relabel(box, QMessageBox::Cancel, question.cancelText.isEmpty() ? tr("取消") : question.cancelText);
    // With a Cancel button, Escape or closing the box counts as Cancel and gives false. A lone
    // confirm button is also Qt's escape button, so closing that box gives true.
    return box.exec() == confirm;
}

QStringList hxOperatorDialogs::openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                             const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

QString hxOperatorDialogs::existingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory, QFileDialog::ShowDirsOnly);
}

int hxOperatorDialogs::runDialog(QDialog &dialog)
{
    // The dialog stays the caller's, so its fields can still be read after it closes.
    return dialog.exec();
}
