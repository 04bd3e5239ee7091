/*
 * Packs the caller's icon, texts and cancel choice into a Question and passes it to the
 * process-wide dialogs object, whose answer is returned unchanged.
 */
#include "operatorquestion.h"

#include "ioperatordialogs.h"
#include "operatordialogs.h"

namespace {

IOperatorDialogs::MessageKind messageKind(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return IOperatorDialogs::MessageKind::Warning;
    case QMessageBox::Critical:
        return IOperatorDialogs::MessageKind::Critical;
    // QMessageBox::Question and NoIcon end up here too, so they are shown as information.
    default:
        return IOperatorDialogs::MessageKind::Information;
    }
}

} // namespace

bool askOperator(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 bool withCancel)
{
    IOperatorDialogs::Question question;
    question.kind = messageKind(icon);
    question.title = title;
    question.text = text;
    question.withCancel = withCancel;
    return OperatorDialogs::instance().ask(parent, question);
}
