#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class Ui_QLoginDialog;

// The log-in dialog: a user name (the known names offered) and a password. In the
// CreateRoot mode it asks for the first user, the root administrator, with the password
// entered twice, and accepts only when both agree. The dialog keeps no password after
// it is destroyed and checks no password against the user file itself.
class QLoginDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { LogIn, CreateRoot };

    QLoginDialog(Mode mode, const QStringList &names, QWidget *parent = nullptr);
    ~QLoginDialog() override;

    QString userName() const;
    QString password() const;

public slots:
    // Refuses, with a message in the dialog, an empty name and (CreateRoot) passwords that differ.
    void accept() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyMode();

    std::unique_ptr<Ui_QLoginDialog> ui;
    Mode m_mode;
};
