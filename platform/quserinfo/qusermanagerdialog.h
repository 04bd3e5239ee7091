#pragma once

#include <QDialog>

#include <memory>

class UserAdministration;
class Ui_QUserManagerDialog;

// The user manager: the users with their levels, and adding, removing and changing
// users (password, level) through the rules of `administration`. The outcome of each
// change shows in the dialog; the password field is cleared after every change.
class QUserManagerDialog : public QDialog
{
    Q_OBJECT

public:
    QUserManagerDialog(UserAdministration &administration, QWidget *parent = nullptr);
    ~QUserManagerDialog() override;

private slots:
    void onAdd();
    void onRemove();
    void onChangePassword();
    void onChangeLevel();
    // A chosen row fills the name and level fields.
    void onSelectionChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setUpLevels();
    void refreshUsers();
    // Shows the outcome of a change and refreshes the list after a success.
    void report(bool done, const QString &doneText, const QString &error);
    int chosenLevel() const;
    QString enteredName() const;

    std::unique_ptr<Ui_QUserManagerDialog> ui;
    UserAdministration &m_administration;
};
