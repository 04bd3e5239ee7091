/*
 * Collects a name and a password in one form that serves both modes. applyMode() shows or hides
 * the second password field, and accept() stands between the OK button and closing: refused input
 * leaves the dialog open with a message. The caller reads the fields after the dialog was
 * accepted.
 */
#include "qlogindialog.h"

#include "ui_qlogindialog.h"

#include <QEvent>
#include <QPushButton>

QLoginDialog::QLoginDialog(Mode mode, const QStringList &names, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_QLoginDialog>())
    , m_mode(mode)
{
    ui->setupUi(this);
    ui->nameBox->addItems(names);
    // Needs the widgets made by setupUi(), so it can't run earlier.
    applyMode();
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QLoginDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QLoginDialog::reject);
}

QLoginDialog::~QLoginDialog() = default;

QString QLoginDialog::userName() const
{
    return ui->nameBox->currentText();
}

QString QLoginDialog::password() const
{
    return ui->passwordEdit->text();
}

void QLoginDialog::accept()
{
    if (userName().isEmpty()) {
        ui->messageLabel->setText(tr("请输入用户名"));
        return;
    }
    // In LogIn mode the second field is hidden and stays empty, so comparing there would refuse
    // every non-empty password.
    if (m_mode == Mode::CreateRoot && ui->passwordEdit->text() != ui->confirmEdit->text()) {
        ui->messageLabel->setText(tr("两次输入的密码不一致"));
        ui->confirmEdit->clear();
        return;
    }
    QDialog::accept();
}

void QLoginDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi() writes the form's own texts again, so the texts set in code must follow
        // it.
        applyMode();
    }
    QDialog::changeEvent(event);
}

void QLoginDialog::applyMode()
{
    const bool createRoot = m_mode == Mode::CreateRoot;
    if (createRoot)
        setWindowTitle(tr("创建根管理员"));
    ui->hintLabel->setVisible(createRoot);
    ui->confirmLabel->setVisible(createRoot);
    ui->confirmEdit->setVisible(createRoot);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("确认"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
}
