/*
 * Lists the users in a table and turns each change button into one call on the UserAdministration,
 * which decides whether the change is allowed. The four change slots work alike: they read the
 * entry fields, make the call and hand the outcome to report(). Selecting a row only fills the
 * fields, so a change applies to the name in the name field, not to the selected row.
 */
#include "qusermanagerdialog.h"

#include "useradministration.h"
#include "userstore.h"
#include "ui_qusermanagerdialog.h"

#include "corectrlconstants.h"

#include <QEvent>
#include <QTableWidgetItem>

QUserManagerDialog::QUserManagerDialog(UserAdministration &administration, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui_QUserManagerDialog>())
    , m_administration(administration)
{
    ui->setupUi(this);
    setUpLevels();
    refreshUsers();
    connect(ui->addButton, &QPushButton::clicked, this, &QUserManagerDialog::onAdd);
    connect(ui->removeButton, &QPushButton::clicked, this, &QUserManagerDialog::onRemove);
    connect(ui->passwordButton, &QPushButton::clicked, this, &QUserManagerDialog::onChangePassword);
    connect(ui->levelButton, &QPushButton::clicked, this, &QUserManagerDialog::onChangeLevel);
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->userTable, &QTableWidget::itemSelectionChanged, this, &QUserManagerDialog::onSelectionChanged);
}

QUserManagerDialog::~QUserManagerDialog() = default;

void QUserManagerDialog::setUpLevels()
{
    ui->levelBox->clear();
    // The level number is stored as item data beside the displayed name; chosenLevel() and
    // onSelectionChanged() work with that number, so the text can change freely.
    for (int level : m_administration.assignableLevels())
        ui->levelBox->addItem(UserLevelNames.value(level), level);
}

void QUserManagerDialog::refreshUsers()
{
    const UserStore &store = m_administration.store();
    const QStringList names = store.userNames();
    // A smaller count also drops the surplus rows after a user was removed.
    ui->userTable->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row) {
        // The table takes ownership of each new item and deletes the one it replaces.
        ui->userTable->setItem(row, 0, new QTableWidgetItem(names[row]));
        ui->userTable->setItem(row, 1, new QTableWidgetItem(UserLevelNames.value(store.levelOf(names[row]))));
    }
}

void QUserManagerDialog::onAdd()
{
    QString error;
    const QString name = enteredName();
    const bool done = m_administration.addUser(name, ui->passwordEdit->text(), chosenLevel(), &error);
    report(done, tr("已添加用户 %1").arg(name), error);
}

void QUserManagerDialog::onRemove()
{
    QString error;
    const QString name = enteredName();
    const bool done = m_administration.removeUser(name, &error);
    report(done, tr("已删除用户 %1").arg(name), error);
}

void QUserManagerDialog::onChangePassword()
{
    QString error;
    const QString name = enteredName();
    const bool done = m_administration.changePassword(name, ui->passwordEdit->text(), &error);
    report(done, tr("已修改用户 %1 的密码").arg(name), error);
}

void QUserManagerDialog::onChangeLevel()
{
    QString error;
    const QString name = enteredName();
    const bool done = m_administration.changeLevel(name, chosenLevel(), &error);
    report(done, tr("已修改用户 %1 的级别").arg(name), error);
}

void QUserManagerDialog::onSelectionChanged()
{
    const QList<QTableWidgetItem *> chosen = ui->userTable->selectedItems();
    // Clearing the selection keeps what is in the entry fields.
    if (chosen.isEmpty())
        return;
    const QString name = ui->userTable->item(chosen.front()->row(), 0)->text();
    ui->nameEdit->setText(name);
    // The box holds only levels the actor may give. For a level 5 actor who selects a level 9
    // user, findData() returns -1 and the box keeps its earlier choice.
    const int index = ui->levelBox->findData(m_administration.store().levelOf(name));
    if (index >= 0)
        ui->levelBox->setCurrentIndex(index);
}

void QUserManagerDialog::report(bool done, const QString &doneText, const QString &error)
{
    // The slot has already passed the password on by now. A refused change clears it too, so the
    // next try needs it entered again.
    ui->passwordEdit->clear();
    ui->messageLabel->setText(done ? doneText : error);
    if (done)
        refreshUsers();
}

int QUserManagerDialog::chosenLevel() const
{
    // With no item chosen the data is invalid and toInt() gives 0, which is not an assignable
    // level, so the administration refuses it.
    return ui->levelBox->currentData().toInt();
}

QString QUserManagerDialog::enteredName() const
{
    return ui->nameEdit->text();
}

void QUserManagerDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
