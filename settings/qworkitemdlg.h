#pragma once

#include "workitem.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class Ui_QWorkItemUI;

// The modal dialog in which the operator enters the name and remark of a work order, for
// adding one or for modifying one. It refuses an empty name and a name that another work
// order already has, and hands back the edited record; only the name and the remark change.
// GUI thread only.
class QWorkItemDlg : public QDialog
{
    Q_OBJECT

public:
    // The refusals go through the process's operator dialogs.
    explicit QWorkItemDlg(QWidget *parent = nullptr);
    ~QWorkItemDlg() override;

    // The names the duplicate test searches when OK is pressed (not copied, not owned; null:
    // no duplicate test). The window passes the store's own order list.
    void setNameList(const QStringList *names);
    // For a modification: shows the item's name and remark and edits a copy of it; its name is
    // the starting name, which the duplicate test allows. Null changes nothing.
    void setWorkItem(const WorkItem *item);
    // A copy of the edited record; read after the dialog was accepted.
    WorkItem workItem() const;

public slots:
    // Accepts the entered name and remark, or refuses them with a warning and stays open.
    void onOk();

protected:
    void changeEvent(QEvent *event) override;

private:
    void warn(const QString &text);

    std::unique_ptr<Ui_QWorkItemUI> ui;
    WorkItem m_item;
    const QStringList *m_names = nullptr;
};
