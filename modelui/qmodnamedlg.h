#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class QModNamedlg;
}

// The modal dialog in which the operator gives a model a new name: it shows the model's thumbnail
// and its current name and accepts only a new name that can name a model beside the library's
// models (its own name included). It renames nothing. GUI thread only.
class QModNamedlg : public QDialog
{
    Q_OBJECT

public:
    explicit QModNamedlg(QWidget *parent);
    ~QModNamedlg() override;

    // Shows the picture file `path` at 200 x 200 (aspect ratio not kept); the placeholder
    // ":/image/none.jpg" when the file gives no picture.
    void setThumbnail(QString path);
    void setOldName(QString name);
    // The names a new name must differ from (exact comparison).
    void setModelNames(QStringList names);
    // The new name as typed (not trimmed).
    QString newName() const;

    // A box with `icon`, `title` and `text`, OK ("确认") and, when `withCancel` is 1, Cancel
    // ("取消"), through the process's operator dialogs; true when the operator answered OK.
    static bool showMsgBox(QWidget *parent, QMessageBox::Icon icon, QString title, QString text, int withCancel);

public slots:
    // Accepts the dialog when the new name can name a model; otherwise tells the operator why
    // and stays open.
    void onAccess();

protected:
    // Puts the form's texts back on a language change.
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::QModNamedlg> m_form;
    QStringList m_modelNames;
};
